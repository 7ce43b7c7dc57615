// Toolbar button texts with marks: any text read by the toolbar, and the
// texts the tool button element composes for it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Check.h"
#include "elements/ToolBtnRules.h"
#include "ui/ToolbarText.h"

namespace {

bool Same(const TButtonSpec& a, const TButtonSpec& b) {
    return a.separator == b.separator && a.style == b.style && a.state == b.state && a.text == b.text;
}

// What every reading of a text must give, whatever the text.
void CheckShape(const std::string& text, const TButtonSpec& b) {
    FUZZ_CHECK(Same(b, ParseButtonText(text)));
    if (b.separator) {
        FUZZ_CHECK(text == "-" && b.style == 0 && b.state == 0 && b.text.empty());
        return;
    }
    FUZZ_CHECK(text != "-");
    FUZZ_CHECK((b.style & ~(kBtnsCheck | kBtnsGroup | kBtnsDropDown | kBtnsAutoSize)) == 0);
    FUZZ_CHECK(b.style & kBtnsAutoSize);
    FUZZ_CHECK((b.state & ~(kStateChecked | kStateEnabled)) == 0);
    FUZZ_CHECK(b.state & kStateEnabled);
    if (b.state & kStateChecked) FUZZ_CHECK(b.style & kBtnsCheck);
    if (b.style & kBtnsGroup) FUZZ_CHECK(b.style & kBtnsCheck);
    FUZZ_CHECK(b.text != " ");

    // The text is the marks the bits stand for, in their order, then the
    // button's text (one blank standing for none).
    std::string marks;
    if (b.style & kBtnsDropDown) marks += '^';
    if (b.style & kBtnsCheck) marks += (b.state & kStateChecked) ? '+' : '-';
    if (b.style & kBtnsGroup) marks += '!';
    FUZZ_CHECK(text.compare(0, marks.size(), marks) == 0);
    const std::string rest = text.substr(marks.size());
    FUZZ_CHECK(rest == b.text || (rest == " " && b.text.empty()));
    // Read again, the same marks and text make the same button (a blank
    // for no text keeps a lone "-" from reading as a separator).
    FUZZ_CHECK(Same(ParseButtonText(marks + (b.text.empty() ? " " : b.text)), b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const uint8_t checkMode = in.ConsumeIntegralInRange<uint8_t>(0, 3);
    const uint8_t dropDown = in.ConsumeIntegralInRange<uint8_t>(0, 2);
    const std::string caption = in.ConsumeRandomLengthString(256);
    const std::string checkedCaption = in.ConsumeRandomLengthString(256);
    const std::string raw = in.ConsumeRemainingBytesAsString();

    CheckShape(raw, ParseButtonText(raw));
    CheckShape(caption, ParseButtonText(caption));

    // A drop-down mark in front adds the drop-down style and changes
    // nothing else, except that a lone "-" is then an empty check button.
    if (caption != "-") {
        TButtonSpec plain = ParseButtonText(caption);
        TButtonSpec dd = ParseButtonText("^" + caption);
        if (!(plain.style & kBtnsDropDown)) {
            FUZZ_CHECK(dd.style == (plain.style | kBtnsDropDown));
            FUZZ_CHECK(dd.state == plain.state && dd.text == plain.text);
        }
    }

    // The tool button's own texts: a check button shows the caption of its
    // state, in the state its mode says.
    const std::string text = ComposeButtonText(checkMode, dropDown, caption, checkedCaption);
    const TButtonSpec b = ParseButtonText(text);
    CheckShape(text, b);
    if (checkMode > 2) {
        FUZZ_CHECK(text.empty());
        return 0;
    }
    // The two texts that are a lone "-": a plain caption "-", and an
    // unchecked one with no caption; both make a separator, not a button.
    const bool dash =
        dropDown != 1 && ((checkMode == 0 && caption == "-") || (checkMode == 2 && caption.empty()));
    FUZZ_CHECK(b.separator == dash);
    if (b.separator) return 0;
    // Only a drop-down element, or a plain one whose caption starts with
    // the mark, gets the drop-down arrow.
    const bool arrow = dropDown == 1 || (checkMode == 0 && !caption.empty() && caption[0] == '^');
    FUZZ_CHECK(((b.style & kBtnsDropDown) != 0) == arrow);
    if (checkMode != 0) {
        const std::string& shown = checkMode == 1 && !checkedCaption.empty() ? checkedCaption : caption;
        FUZZ_CHECK(b.style & kBtnsCheck);
        FUZZ_CHECK(((b.state & kStateChecked) != 0) == (checkMode == 1));
        // A "!" at the start of a caption reads as the group mark.
        const bool group = !shown.empty() && shown[0] == '!';
        FUZZ_CHECK(((b.style & kBtnsGroup) != 0) == group);
        const std::string want = shown.substr(group ? 1 : 0);
        FUZZ_CHECK(b.text == want || (want == " " && b.text.empty()));
    }
    return 0;
}

/*
 * Drives the event runtime with small recording objects: their methods are bound to points, values
 * are fired into or read from those points, and the tests compare what the methods saw with what
 * the caller's value became. Whether points dispatch at all is global state, so the fixture resets
 * it around each test, and a test that expects calls has to run EnableEvents first. An input
 * continues a chain by leaving a result and a next point in the value it was given, which the
 * firing loop then follows. Conversion, reading, start handlers and small helpers are checked
 * against tables and short sequences.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/Share.h"
#include "tests/Data.h"

namespace {

// A stand-in element: records what reaches its input and read methods.
struct Probe {
    std::vector<std::string> log;
    std::string name = "probe";
    int calls = 0;
    TData last;
    // Starts at an index no test binds, so a method that was never called can't be mistaken for
    // one called with index 0.
    uint16_t lastIndex = 0xFFFF;
    TData answer;  // what Read gives out
    TEventPoint onOut;

    // Keeps a copy of the value, so the tests can still look at it after the dispatch has ended.
    // The log holds it as text, for example "sink:11".
    void In(TData& d, uint16_t index) {
        ++calls;
        last = d;
        lastIndex = index;
        log.push_back(name + ":" + DataToStr(d));
    }
    // Counts in the same counter as In, so one check of calls covers both the input and the read
    // point of a probe.
    void Read(TData& d, uint16_t index) {
        ++calls;
        lastIndex = index;
        d = answer;
    }
    // Changes the caller's value in place.
    void Overwrite(TData& d, uint16_t) { SetStr(d, "changed"); }
    // Hands the value on: its output fires after this method returns.
    void Relay(TData& d, uint16_t) {
        // With an incoming 10 the result is 11. PassOn only stores it in d, flagged as deferred,
        // together with the point to fire; the second log line is written before the dispatcher
        // goes on to onOut.
        log.push_back(name + ":relay");
        TData r;
        SetInt(r, DataToInt(d) + 1);
        PassOn(d, onOut, r);
        log.push_back(name + ":relay-returned");
    }
};

// The runtime keeps its state in globals. Resetting on both sides lets a test rely on events being
// off and Started being false, whichever test ran before it.
class ShareTest : public ::testing::Test {
protected:
    void SetUp() override { ResetShare(); }
    void TearDown() override { ResetShare(); }
};

// A point linked to one of the probe's methods.
template <void (Probe::*Method)(TData&, uint16_t)>
TEventPoint To(Probe& p, uint16_t index = 0) {
    // The method is fixed at compile time by the template argument, while the probe is bound by
    // address, so it has to outlive the point.
    TEventPoint point;
    BindPoint<Method>(index, point, &p);
    return point;
}

TEventPoint Linked(Probe& p, uint16_t index = 0) { return To<&Probe::In>(p, index); }
TEventPoint Reader(Probe& p, uint16_t index = 0) { return To<&Probe::Read>(p, index); }

// ---------------------------------------------------------------- dispatch

TEST_F(ShareTest, NothingIsDispatchedBeforeEnableEvents) {
    Probe target;
    // A read that got through would give 42, which makes the zero and empty results below
    // meaningful.
    target.answer = Int(42);
    TEventPoint in = Linked(target), rd = Reader(target);
    TData d = Int(5);

    FireInt(in, 1);
    FireStr(in, "x");
    FireNull(in);
    FireRef(in, d);
    FireCopy(in, d);
    EXPECT_EQ(target.calls, 0);
    EXPECT_EQ(ReadInt(rd), 0);
    EXPECT_EQ(ReadStr(d, rd, "default"), "");  // a linked point answers empty
    EXPECT_EQ(ReadData(d, rd, nullptr).kind, dtEmpty);
    EXPECT_EQ(ReadArray(rd), nullptr);
    EXPECT_EQ(target.calls, 0);
    EXPECT_EQ(DataToInt(d), 5);  // the incoming value was not consumed
}

TEST_F(ShareTest, AfterEnableEventsEachFireCallsOnceWithValueAndIndex) {
    EnableEvents();
    Probe target;
    TEventPoint in = Linked(target, 7);

    FireInt(in, -3);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.lastIndex, 7);
    EXPECT_EQ(Show(target.last), Show(Int(-3)));

    FireStr(in, "abc");
    EXPECT_EQ(Show(target.last), Show(Str("abc")));

    // A null event is still a call: the receiver gets a value of kind dtEmpty and the count goes
    // up to 3.
    FireNull(in);
    EXPECT_EQ(target.last.kind, dtEmpty);
    EXPECT_EQ(target.calls, 3);
}

TEST_F(ShareTest, UnlinkedAndLowCodePointsSwallowEvents) {
    EnableEvents();
    Probe target;
    TEventPoint none;
    // No check can follow here, as nothing is linked that could record the event; the call just
    // has to return.
    FireInt(none, 1);

    // A code reference below 64K is not a link, whatever its target.
    TEventPoint low;
    // 0xFFFF is 65,535, the highest code value still below the limit. The target is a real probe,
    // so the point is refused for its code value and not for a null target.
    low.method = TInputMethod::Raw(reinterpret_cast<TInputMethod::Code>(uintptr_t(0xFFFF)), &target);
    EXPECT_FALSE(low.IsLinked());
    FireInt(low, 1);
    TData d;
    QueryPoint(d, low);
    // An unlinked point answers dtNoValue, not dtEmpty. Readers need the difference to tell "no
    // source" from a source that gave an empty value.
    EXPECT_EQ(d.kind, dtNoValue);
    EXPECT_EQ(target.calls, 0);
}

TEST_F(ShareTest, FireRefKeepsReceiverChangesFireCopyDoesNot) {
    EnableEvents();
    Probe target;
    TEventPoint point = To<&Probe::Overwrite>(target);

    TData mine = Int(1);
    // The copy goes first, while mine still holds 1. The receiver overwrites its own copy and the
    // caller's value stays as it was.
    FireCopy(point, mine);
    EXPECT_EQ(Show(mine), Show(Int(1)));

    FireRef(point, mine);
    EXPECT_EQ(Show(mine), Show(Str("changed")));
}

TEST_F(ShareTest, PassOnFiresTheContinuationAfterTheInputReturns) {
    EnableEvents();
    Probe relay, sink;
    relay.name = "relay";
    sink.name = "sink";
    relay.log.clear();
    // The continuation has index 9 and the start point index 0, so the check on lastIndex shows
    // that each dispatch uses the index of its own point.
    BindPoint<&Probe::In>(9, relay.onOut, &sink);
    TEventPoint start = To<&Probe::Relay>(relay);

    TData v = Int(10);
    FireRef(start, v);

    // The relay has returned before the sink sees anything.
    ASSERT_EQ(relay.log.size(), 2u);
    EXPECT_EQ(relay.log[1], "relay:relay-returned");
    EXPECT_EQ(sink.calls, 1);
    EXPECT_EQ(sink.lastIndex, 9);
    EXPECT_EQ(Show(sink.last), Show(Int(11)));  // flag already cleared
    EXPECT_EQ(Show(v), Show(Int(11)));  // the deferred result stays with the caller
}

TEST_F(ShareTest, PassOnToAnUnlinkedPointEndsTheChainQuietly) {
    EnableEvents();
    Probe relay;
    TEventPoint start = To<&Probe::Relay>(relay);
    TData v = Int(1);
    FireRef(start, v);
    // The result 2 stays in v as a plain integer. An unlinked continuation must not leave the
    // deferred flag behind for the caller.
    EXPECT_EQ(Show(v), Show(Int(2)));
}

// Each stage hands on a value of its own making; the next stage must see
// exactly that value, the flag cleared, whatever kind the stage before had.
struct Stage {
    TEventPoint next;
    TData out;
    // Shared by all stages of a chain, so the order of its entries is the order in which the
    // stages ran.
    std::vector<std::string>* seen = nullptr;
    void In(TData& d, uint16_t) {
        seen->push_back(Show(d));
        // A stage with neither a next point nor a value of its own ends the chain and leaves the
        // value as it received it.
        if (next.IsLinked() || out.kind != dtEmpty) PassOn(d, next, out);
    }
};

TEST_F(ShareTest, AChainOfPassOnsHandsEachStageTheKindTheStageBeforeMade) {
    EnableEvents();
    std::vector<std::string> seen;
    TData flaggedByARead = Int(5);  // as a read of a pass-on element leaves it
    flaggedByARead.kind |= dtDeferred;
    const TData outs[] = {Int(1), Str("two"), Int(3), Str("4"), flaggedByARead, Str("end")};
    // Stage i hands outs[i] to stage i + 1. Six values therefore need seven stages, and the last
    // one only receives.
    Stage stages[7];
    for (int i = 0; i < 7; ++i) {
        stages[i].seen = &seen;
        if (i < 6) {
            stages[i].out = outs[i];
            BindPoint<&Stage::In>(uint16_t(i), stages[i].next, &stages[i + 1]);
        }
    }
    TEventPoint start;
    BindPoint<&Stage::In>(0, start, &stages[0]);

    TData v = Int(0);
    FireRef(start, v);

    // The first entry is the value fired, the other six are the values handed on. The flagged 5
    // must arrive as a plain 5, since a flag carried over from a read would look like a further
    // pass-on.
    const std::vector<std::string> expected = {Show(Int(0)),   Show(Int(1)), Show(Str("two")),
                                               Show(Int(3)),   Show(Str("4")), Show(Int(5)),
                                               Show(Str("end"))};
    EXPECT_EQ(seen, expected);
    // The last stage changed nothing, so the caller is left with what stage 5 made.
    EXPECT_EQ(Show(v), Show(Str("end")));
}

TEST_F(ShareTest, ReadDispatchDoesNotFollowDeferredEvents) {
    EnableEvents();
    Probe relay, sink;
    BindPoint<&Probe::In>(0, relay.onOut, &sink);
    TEventPoint rd = To<&Probe::Relay>(relay);
    TData v;
    // CallPoint makes one call and returns. Relay reads the empty value as 0 and leaves 1 with its
    // deferred flag still set; following the continuation is the work of the firing loop.
    CallPoint(rd, v);
    EXPECT_EQ(sink.calls, 0);
    EXPECT_EQ(v.kind, dtInteger | dtDeferred);
}

// A million pass-on hops must run in the dispatcher's loop: the stack depth
// seen by the last hop equals the first one's.
struct Hop {
    TEventPoint next;
    // The stack grows downwards on the usual platforms, so the deepest frame is the one with the
    // lowest address.
    const char* deepest = nullptr;
    const char* shallowest = nullptr;
    int remaining = 0;
    void Step(TData& d, uint16_t) {
        // Level 0 asks the compiler for the frame of this very call. Nested calls would each give
        // a lower address.
        const char* frame = static_cast<const char*>(__builtin_frame_address(0));
        deepest = deepest ? std::min(deepest, frame) : frame;
        shallowest = shallowest ? std::max(shallowest, frame) : frame;
        // The count drops before the test, so a start of 1,000,000 gives a million calls but only
        // 999,999 pass-ons. That is why the value ends at 999,999.
        if (--remaining > 0) {
            TData r = d;
            r.integer += 1;
            PassOn(d, next, r);
        }
    }
};

TEST_F(ShareTest, AMillionHopChainRunsInConstantStack) {
    EnableEvents();
    Hop hop;
    hop.remaining = 1000000;
    // The same point serves as the start and as every continuation.
    BindPoint<&Hop::Step>(0, hop.next, &hop);  // the hop continues with itself
    TData v = Int(0);
    FireRef(hop.next, v);
    EXPECT_EQ(hop.remaining, 0);
    EXPECT_EQ(v.integer, 999999);
    // No difference between the extremes means that every hop ran at the same depth. Recursion
    // would show here, or overflow the stack first.
    EXPECT_EQ(hop.shallowest - hop.deepest, 0);
}

// ---------------------------------------------------------------- values

TEST_F(ShareTest, SettersSetTheirFieldClearLinksAndKeepTheRest) {
    TEventPoint p;
    TData other;
    TData d;
    // All fields are filled before the first setter runs, so a setter that wiped more than its own
    // field and the links would be noticed.
    d.integer = 4;
    d.real = 1.5;
    d.text = "keep";
    d.continuation = &p;
    d.next = &other;

    SetInt(7, d);  // the argument order schemas also use
    EXPECT_EQ(Show(d), Show(Int(7)));
    EXPECT_EQ(d.text, "keep");
    EXPECT_EQ(d.real, 1.5);
    EXPECT_EQ(d.continuation, nullptr);
    EXPECT_EQ(d.next, nullptr);

    // SetInt has just cleared the link, so it is set again to show that SetStr clears it too.
    d.next = &other;
    SetStr("s", d);
    EXPECT_EQ(Show(d), Show(Str("s")));
    EXPECT_EQ(d.integer, 7);
    EXPECT_EQ(d.next, nullptr);

    d.continuation = &p;
    // Only the kind and the links change. The old text "s" remains in its field, so code must look
    // at the kind before it uses a field.
    SetNull(d);
    EXPECT_EQ(d.kind, dtEmpty);
    EXPECT_EQ(d.text, "s");
    EXPECT_EQ(d.continuation, nullptr);
}

TEST_F(ShareTest, DataToStrByKind) {
    struct Case {
        TData value;
        std::string expected;
    } cases[] = {
        {.value = Int(0), .expected = "0"},
        {.value = Int(-2147483647 - 1), .expected = "-2147483648"},
        {.value = Int(123), .expected = "123"},
        {.value = Str(""), .expected = ""},
        {.value = Str(" 12ab"), .expected = " 12ab"},
        {.value = Kind(dtEmpty), .expected = ""},
        {.value = Kind(dtBitmap), .expected = ""},
        {.value = Kind(dtArray), .expected = ""},
        {.value = Kind(dtNoValue), .expected = ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DataToStr(c.value), c.expected) << int(c.value.kind);

    // Both reals are exact in binary, so the expected text doesn't depend on rounding.
    TData r = Kind(dtReal);
    r.real = 2.5;
    EXPECT_EQ(DataToStr(r), "2.5");
    r.real = -0.125;
    EXPECT_EQ(DataToStr(r), "-0.125");
}

TEST_F(ShareTest, DataToIntByKind) {
    // The number is an optional single sign and the digits up to the first other character, so
    // "12ab" gives 12, while a leading blank or a second sign gives 0. Overflow keeps the low 32
    // bits: 4294967297 is 2^32 + 1 and gives 1. The lowest integer is written as -2147483647 - 1
    // because 2147483648 doesn't fit an int literal.
    struct Case {
        const char* text;
        int32_t expected = 0;
    } strings[] = {
        {.text = "12ab", .expected = 12},
        {.text = "-7", .expected = -7},
        {.text = "+8", .expected = 8},
        {.text = " 5", .expected = 0},
        {.text = "", .expected = 0},
        {.text = "-", .expected = 0},
        {.text = "abc", .expected = 0},
        {.text = "007", .expected = 7},
        {.text = "2147483647", .expected = 2147483647},
        {.text = "2147483648", .expected = -2147483647 - 1},  // wraps
        {.text = "4294967297", .expected = 1},
        {.text = "--1", .expected = 0},
        {.text = "1 2", .expected = 1},
    };
    for (const Case& c : strings) EXPECT_EQ(DataToInt(Str(c.text)), c.expected) << c.text;

    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values beyond 32 bits
    // wrap as strings do: 2^32 + 5 gives 5.
    struct RealCase {
        double value = 0;
        int32_t expected = 0;
    } reals[] = {
        {.value = 2.5, .expected = 2},
        {.value = 3.5, .expected = 4},
        {.value = -2.5, .expected = -2},
        {.value = -3.5, .expected = -4},
        {.value = 0.49, .expected = 0},
        {.value = 1.51, .expected = 2},
        {.value = 4294967296.0 + 5, .expected = 5},
        {.value = -1.0, .expected = -1},
        {.value = 2147483648.0, .expected = -2147483647 - 1},
    };
    for (const RealCase& c : reals) {
        TData r = Kind(dtReal);
        r.real = c.value;
        EXPECT_EQ(DataToInt(r), c.expected) << c.value;
    }

    EXPECT_EQ(DataToInt(Int(-9)), -9);
    TData bitmap = Kind(dtBitmap);
    // The kind decides, not the field: an integer left over in a bitmap value must not leak out as
    // 77.
    bitmap.integer = 77;
    EXPECT_EQ(DataToInt(bitmap), 0);
    EXPECT_EQ(DataToInt(Kind(dtEmpty)), 0);
    EXPECT_EQ(DataToInt(Kind(dtNoValue)), 0);
}

TEST_F(ShareTest, DataIsTrueIsFalseOnlyForIntegerZero) {
    EXPECT_FALSE(DataIsTrue(Int(0)));
    EXPECT_TRUE(DataIsTrue(Int(1)));
    EXPECT_TRUE(DataIsTrue(Int(-1)));
    EXPECT_TRUE(DataIsTrue(Kind(dtEmpty)));
    // The text isn't converted first. DataToInt would make 0 of it, yet it counts as true.
    EXPECT_TRUE(DataIsTrue(Str("0")));
    EXPECT_TRUE(DataIsTrue(Str("")));
    TData r = Kind(dtReal);
    EXPECT_TRUE(DataIsTrue(r));  // a real 0.0 is still true
}

// ---------------------------------------------------------------- reading

TEST_F(ShareTest, ReadStrRules) {
    // The sources are tried in order: the answer of a linked point, then a non-empty default, then
    // the incoming value. Only the last of these consumes the incoming value.
    EnableEvents();
    TEventPoint unlinked;

    TData in = Int(5);
    EXPECT_EQ(ReadStr(in, unlinked, "def"), "def");
    EXPECT_EQ(Show(in), Show(Int(5)));  // untouched

    // An empty default counts as none, so the incoming 5 is used up as text.
    EXPECT_EQ(ReadStr(in, unlinked, ""), "5");
    EXPECT_EQ(in.kind, dtEmpty);  // consumed

    TData empty;
    EXPECT_EQ(ReadStr(empty, unlinked, ""), "");

    Probe source;
    source.answer = Int(3);
    TEventPoint rd = Reader(source, 4);
    TData in2 = Str("incoming");
    // The answer 3 wins although a default is given.
    EXPECT_EQ(ReadStr(in2, rd, "def"), "3");
    EXPECT_EQ(source.lastIndex, 4);
    EXPECT_EQ(in2.text, "incoming");  // a linked answer leaves the value alone

    // A read method that has no source of its own falls back like an unlinked point.
    source.answer = Kind(dtNoValue);
    EXPECT_EQ(ReadStr(in2, rd, ""), "incoming");
    EXPECT_EQ(in2.kind, dtEmpty);
}

TEST_F(ShareTest, ReadStrConsumesAChainOneValueAtATime) {
    EnableEvents();
    TEventPoint unlinked;
    // Built from the tail, as each value points to the next by address. The links don't own what
    // they point to.
    TData third = Str("c");
    TData second = Int(2);
    second.next = &third;
    TData head = Str("a");
    head.next = &second;

    // Taking a value moves the next one into head, so the same call gives "a", then "2", then "c".
    // Once head is empty the default is used.
    EXPECT_EQ(ReadStr(head, unlinked, ""), "a");
    EXPECT_EQ(ReadStr(head, unlinked, ""), "2");
    EXPECT_EQ(ReadStr(head, unlinked, ""), "c");
    EXPECT_EQ(head.kind, dtEmpty);
    EXPECT_EQ(ReadStr(head, unlinked, "end"), "end");
}

TEST_F(ShareTest, ReadDataRules) {
    EnableEvents();
    TEventPoint unlinked;

    // No default, a chain of two: the first comes back alone, the second stays.
    TData second = Str("second");
    TData in = Int(1);
    in.next = &second;
    TData got = ReadData(in, unlinked, nullptr);
    EXPECT_EQ(Show(got), Show(Int(1)));
    EXPECT_EQ(got.next, nullptr);
    // The second value now sits in the caller's variable. Its own link was null, so the chain ends
    // here.
    EXPECT_EQ(Show(in), Show(Str("second")));
    EXPECT_EQ(in.next, nullptr);

    // A non-empty default wins over the incoming value, next field included.
    TData tail = Int(9);
    TData def = Str("default");
    def.next = &tail;
    got = ReadData(in, unlinked, &def);
    EXPECT_EQ(got.text, "default");
    EXPECT_EQ(got.next, &tail);
    EXPECT_EQ(in.text, "second");

    // An empty default does not count.
    TData emptyDef;
    got = ReadData(in, unlinked, &emptyDef);
    EXPECT_EQ(got.text, "second");
    EXPECT_EQ(in.kind, dtEmpty);

    // An empty incoming value drops its chain rather than stepping into it.
    TData orphan = Int(4);
    TData blank;
    blank.next = &orphan;
    got = ReadData(blank, unlinked, nullptr);
    EXPECT_EQ(got.kind, dtEmpty);
    EXPECT_EQ(blank.kind, dtEmpty);
    EXPECT_EQ(blank.next, nullptr);
}

TEST_F(ShareTest, ReadDataFromALinkedPoint) {
    EnableEvents();
    Probe source;
    TData stray;
    source.answer = Int(8);
    // A link in the answer must not reach the caller. This differs from a default, which comes
    // back with its next field intact.
    source.answer.next = &stray;
    TEventPoint rd = Reader(source);
    TData in = Str("in");
    TData got = ReadData(in, rd, nullptr);
    EXPECT_EQ(got.integer, 8);
    EXPECT_EQ(got.next, nullptr);
    EXPECT_EQ(in.text, "in");

    source.answer = Kind(dtNoValue);
    TData def = Int(6);
    EXPECT_EQ(ReadData(in, rd, &def).integer, 6);
}

TEST_F(ShareTest, QueryPointAndReadArray) {
    EnableEvents();
    TEventPoint unlinked;
    // Starts with a real value, to show that the query replaces it even when the point is
    // unlinked.
    TData v = Int(3);
    QueryPoint(v, unlinked);
    EXPECT_EQ(v.kind, dtNoValue);

    Probe source;
    TArrayAccessor accessor;
    source.answer = Kind(dtArray);
    source.answer.ref = &accessor;
    TEventPoint rd = Reader(source);
    // The accessor comes back by its own address, not as a copy. An answer of another kind, such
    // as the integer below, gives null.
    EXPECT_EQ(ReadArray(rd), &accessor);
    source.answer = Int(1);
    EXPECT_EQ(ReadArray(rd), nullptr);
    EXPECT_EQ(ReadArray(unlinked), nullptr);

    source.answer = Str("q");
    QueryPoint(v, rd);
    EXPECT_EQ(v.text, "q");
}

TEST_F(ShareTest, ReadIntOfUnlinkedOrSilentPointsIsZero) {
    EnableEvents();
    TEventPoint unlinked;
    EXPECT_EQ(ReadInt(unlinked), 0);
    Probe source;
    source.answer = Str("41x");
    // The text answer goes through the same conversion as DataToInt, which stops at the "x".
    EXPECT_EQ(ReadInt(Reader(source)), 41);
}

// ---------------------------------------------------------------- start handlers

struct Starter {
    std::vector<int>* order;
    int id;
    // Registered from inside Run, which makes the handler list grow while it is being run.
    Starter* addOnRun = nullptr;
    void Run() {
        order->push_back(id);
        if (addOnRun) AddStartHandler(TStartHandler::Of<&Starter::Run>(addOnRun));
    }
};

TEST_F(ShareTest, StartHandlersRunInOrderIncludingOnesAddedWhileRunning) {
    std::vector<int> order;
    // Not registered here. The first handler adds it during the run, so it lands behind the second
    // and the order is 1, 2, 3.
    Starter late{&order, 3};
    Starter first{&order, 1, &late};
    Starter second{&order, 2};
    AddStartHandler(TStartHandler::Of<&Starter::Run>(&first));
    AddStartHandler(TStartHandler::Of<&Starter::Run>(&second));
    EXPECT_FALSE(Started);

    RunStartHandlers();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(Started);

    // The list was emptied: a second run runs nothing old.
    RunStartHandlers();
    // Had the first handler run again, it would have added its own id and registered the late one
    // once more.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(ShareTest, ManyHandlersAddedWhileRunningAllRun) {
    // Growing the list from inside a handler reallocates it under the loop.
    std::vector<int> order;
    // Sized up front, so the addresses the elements take of one another below stay valid.
    std::vector<Starter> chain(200);
    for (int i = 0; i < 200; ++i) chain[i] = {&order, i, i + 1 < 200 ? &chain[i + 1] : nullptr};
    // Only the first is registered from outside; each of the other 199 is added by the one before
    // it.
    AddStartHandler(TStartHandler::Of<&Starter::Run>(&chain[0]));
    RunStartHandlers();
    ASSERT_EQ(order.size(), 200u);
    EXPECT_EQ(order.back(), 199);
}

// ---------------------------------------------------------------- helpers

TEST_F(ShareTest, FontSizeToHeight) {
    // The height is points times dpi over 72, rounded and negated: 8 points at 96 dpi are 10.67,
    // so -11, and at 120 dpi 13.33, so -13. In Windows fonts a negative height means the character
    // height without the internal leading.
    struct Case {
        int dpi = 0, points = 0, height = 0;
    } cases[] = {
        {.dpi = 96, .points = 8, .height = -11},
        {.dpi = 96, .points = 10, .height = -13},
        {.dpi = 96, .points = 12, .height = -16},
        {.dpi = 96, .height = 0},
        {.dpi = 120, .points = 8, .height = -13},
        {.dpi = 144, .points = 9, .height = -18},
    };
    for (const Case& c : cases) {
        // The resolution is a global that the conversion reads, so it has to be set before each
        // call. It goes back to 0 after the loop.
        ScreenResolution = c.dpi;
        EXPECT_EQ(FontSizeToHeight(c.points), c.height) << c.dpi << " dpi, " << c.points << " pt";
    }
    ScreenResolution = 0;
}

TEST_F(ShareTest, CutToken) {
    struct Case {
        const char* text;
        char delimiter = 0;
        const char* token;
        const char* rest;
    } cases[] = {
        {.text = "shell32.dll=143", .delimiter = '=', .token = "shell32.dll", .rest = "143"},
        // no delimiter: the text stays
        {.text = "abc", .delimiter = '=', .token = "abc", .rest = "abc"},
        {.text = "shell32.dll=", .delimiter = '=', .token = "shell32.dll", .rest = ""},
        {.text = "=5", .delimiter = '=', .token = "", .rest = "5"},
        {.text = "a=b=c", .delimiter = '=', .token = "a", .rest = "b=c"},
        {.text = "", .delimiter = '=', .token = "", .rest = ""},
    };
    for (const Case& c : cases) {
        // The old token must be replaced even when the new one is empty, as with "=5". The rest
        // tells a missing delimiter from a trailing one: "abc" stays whole, while "shell32.dll="
        // leaves nothing.
        std::string text = c.text, token = "stale";
        CutToken(text, c.delimiter, token);
        EXPECT_EQ(token, c.token) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

TEST_F(ShareTest, NewStrListWithObjectsPairsLinesAndValues) {
    // The three lines are equal, so only the values can show that pairing goes by position and not
    // by text.
    auto list = NewStrListWithObjects("Icon\r\nIcon\r\nIcon", {11, 22, 33});
    ASSERT_EQ(list->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*list)[i], "Icon");
        EXPECT_EQ(list->Object(i), 11 * (i + 1));
    }
    auto fewer = NewStrListWithObjects("a\r\nb\r\nc", {5});
    ASSERT_EQ(fewer->Count(), 3);
    EXPECT_EQ(fewer->Object(0), 5);
    // Lines beyond the last given value get 0.
    EXPECT_EQ(fewer->Object(2), 0);
}

TEST_F(ShareTest, MakeFontFillsEveryField) {
    TFontRec f = MakeFont("MS Sans Serif", 8, fsBold | fsUnderline, 0xFF000012, 1);
    EXPECT_EQ(f.Name, "MS Sans Serif");
    EXPECT_EQ(f.Size, 8);
    // The style is a set of bits, and bold with underline makes 5.
    EXPECT_EQ(f.Style, 5);
    EXPECT_EQ(f.Color, 0xFF000012u);
    EXPECT_EQ(f.Charset, 1);
}

struct Handler {
    int calls = 0;
    bool answer = false;
    bool Handle(int& message, long& result) {
        ++calls;
        // Written whatever the answer is, so the result shows that the call was made and the
        // return value shows what the handler said.
        result = message * 2;
        return answer;
    }
};

TEST_F(ShareTest, CallSavedHandlerChainsOnlyWhenLinked) {
    using Saved = TMethod<bool(int&, long&)>;
    int msg = 21;
    long result = 0;
    // A default-made method isn't linked: the answer is false and the result isn't touched.
    EXPECT_FALSE(CallSavedHandler(msg, result, Saved()));
    EXPECT_EQ(result, 0);

    Handler h;
    h.answer = true;
    EXPECT_TRUE(CallSavedHandler(msg, result, Saved::Of<&Handler::Handle>(&h)));
    EXPECT_EQ(result, 42);
    h.answer = false;
    // The handler runs here too and its own false is passed back. The count of 2 tells this apart
    // from the unlinked case.
    EXPECT_FALSE(CallSavedHandler(msg, result, Saved::Of<&Handler::Handle>(&h)));
    EXPECT_EQ(h.calls, 2);
}

}  // namespace

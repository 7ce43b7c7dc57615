// Runs tools/probe against a program and reads its lines back.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ProbeLine {
    int depth = 0;
    bool button = false;  // a toolbar button line, else a window line
    std::map<std::string, std::string> field;  // text fields unquoted, UTF-8

    std::string Get(const std::string& key) const;  // empty when absent
    int Int(const std::string& key) const;  // decimal or 0x hex; 0 when absent
    // rect=l,t,r,b
    void Rect(int& l, int& t, int& r, int& b) const;
};

std::vector<ProbeLine> ParseProbe(const std::string& output);
// Runs probe.exe from the test's folder with the given arguments.
std::string RunProbe(const std::string& arguments, unsigned timeoutMs = 20000);
std::vector<ProbeLine> Probe(const std::string& exe = "ToolBtn.exe");
// The same lines made in this process: as quick as a look can be.
std::vector<ProbeLine> ProbeHere(const std::string& exe = "ToolBtn.exe");

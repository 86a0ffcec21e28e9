// What the benchmark measures and how it reports it: the subjects of its runs (the bare loops and
// one per part of the show, from `showParts`), the figures of their runs, and the text tables and
// the JSON they are written as. No processes, no files, no GL here.
#pragma once

#include "bench/frame_stats.h"

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

// What one kind of run measures: a part of the show from a clock start shortly before it, or a
// bare loop. Frames whose clock lies in [from, until) count; the window closes at `until`.
struct Subject {
    std::string key;       // in the JSON and the table: the part's name, or the bare loop's
    const char* bareMode;  // null for the show
    bool clearsDepth;      // its limit is then the colour+depth loop, else the colour loop
    double clockStart;
    double from;
    double until;
    int framesPerSecond = 0;  // > 0: the show is paced, `demo --fps N`
};

// The two bare loops, then every part of the show in its order.
std::vector<Subject> benchSubjects();

// The whole show at the pace its motion is laid out for, on the real clock.
inline constexpr int pacedFramesPerSecond = 60;
Subject pacedShowSubject();

// One run that ended well: what the timing library recorded and the process's peak memory.
struct MeasuredRun {
    RunRecord record;
    double peakRssMiB = 0.0;
};

// The paced wait alone at one rate.
struct MeasuredWait {
    int framesPerSecond = 0;
    double seconds = 0.0;
    WaitFigures figures;
};

// Everything one sitting of the benchmark measured.
struct BenchResults {
    bool pacedOnly = false;
    std::string renderer;  // the bare loop's first line; empty when only the paced show ran
    int cores = 0;  // the processors the benchmark may run on
    int rounds = 0;
    double loadBefore = 0.0;
    double loadAfter = 0.0;
    std::vector<Subject> subjects;              // empty when only the paced show ran
    std::vector<std::vector<MeasuredRun>> runs;  // per subject
    RunRecord paced;
    std::vector<MeasuredWait> waits;
};

// The tables, as the runner prints them. A baseline's numbers (by dotted path, as `jsonNumbers`
// reads them) add each median rate's, the start-up's and the memory's change against it.
std::string textReport(const BenchResults& results, const std::map<std::string, double>& baseline);

// The same figures as JSON, in the layout of bench/baseline.json: the paced show and the wait, and
// unless only they ran, every subject, the start-up and the memory.
nlohmann::ordered_json jsonReport(const BenchResults& results);

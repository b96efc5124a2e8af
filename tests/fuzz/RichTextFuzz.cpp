// Interface texts with markup, as a content file or a translated line might carry them: the
// rich-text reader, with markup on and off. With markup off the runs give back the text
// exactly; with it on they give back the text less the tags it understood. Either way every
// line break is a run of its own, no run is empty, and every size is positive.
#include <algorithm>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "engine/ui/RichText.h"

namespace {

// The runs' text joined again, each line break as '\n'; checks the promises on the way.
std::string Joined(const std::vector<vex::RichRun>& runs) {
    std::string joined;
    for (const vex::RichRun& run : runs) {
        if (run.lineBreak) {
            if (!run.text.empty()) vexfuzz::Violated("a line break run holds text");
            joined += '\n';
            continue;
        }
        if (run.text.empty()) vexfuzz::Violated("an empty run");
        if (run.text.find('\n') != std::string::npos) vexfuzz::Violated("a line break inside a run");
        if (run.size <= 0) vexfuzz::Violated("a run without a positive size");
        joined += run.text;
    }
    return joined;
}

}  // namespace

VEXFUZZ_TARGET(RichText) {
    const std::string_view text = vexfuzz::Text(data, size);
    std::vector<vex::RichRun> runs;

    vex::RichText::Parse(text, 40, false, false, runs);
    if (Joined(runs) != text) vexfuzz::Violated("plain text did not come back as written");

    vex::RichText::Parse(text, 40, true, true, runs);
    const std::string marked = Joined(runs);
    if (marked.size() > text.size()) vexfuzz::Violated("the runs hold more than the text");
    size_t at = 0;  // what remains must be the text with whole pieces taken out, in order
    for (char c : marked) {
        at = text.find(c, at);
        if (at == std::string_view::npos) vexfuzz::Violated("the runs hold text that is not in the input");
        ++at;
    }
    if (std::count(marked.begin(), marked.end(), '\n') != std::count(text.begin(), text.end(), '\n'))
        vexfuzz::Violated("a line break was taken into a tag");
    for (const vex::RichRun& run : runs)
        if (!run.bold) vexfuzz::Violated("a run lost the text's own bold");
    return 0;
}

// Writes the test-chart PRN files into a program folder (the build's bin).
// The build names the charts it expects as the outputs of this step; names
// that differ from the table are refused, so that the two cannot drift apart.
#include "TestChartMaker.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <program folder> <chart>...\n", argv[0]);
        return 2;
    }
    const std::set<std::string> named(argv + 2, argv + argc);
    std::set<std::string> table;
    for (const TestChartMaker::Chart &chart : TestChartMaker::charts())
        table.insert(chart.file);
    std::set<std::string> differing;
    std::set_symmetric_difference(named.begin(), named.end(), table.begin(), table.end(),
                                  std::inserter(differing, differing.end()));
    for (const std::string &name : differing)
        std::fprintf(stderr, "%s: %s\n", named.count(name) ? "named, not in the table" : "in the table, not named",
                     name.c_str());
    if (!differing.empty())
        return 2;
    std::string error;
    if (!TestChartMaker::writeAll(argv[1], &error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}

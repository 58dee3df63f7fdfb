// Reads the print works with an empty folder, that is below this program,
// and prints how many there are and the group names of the flash work.
#include "Gbk.h"
#include "StepRunner.h"

#include <cstdio>
#include <string>

int main()
{
    const auto &works = *AE_PrintWorkRead("");
    std::string line = std::to_string(works.size()) + " works, Flash:";
    for (const auto &w : works)
        if (w.mode == 30 && !w.items.empty())
            for (const auto &g : w.items[0].groups)
                line += " " + trelvo::text::gbkToUtf8(g.name);
    std::printf("%s\n", line.c_str());
    return 0;
}

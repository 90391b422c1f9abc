/*
 * Generates the Python text the typing benchmarks load and reduces their timings to one figure;
 * equal line counts give identical text.
 */
#pragma once
#include <QStringList>
#include <algorithm>
#include <vector>

namespace typingbench {

// A Python module of `lines` lines: imports, then functions that call into them, as edited code looks.
inline QString pythonModule(int lines)
{
    QStringList out = {"import os", "import re", "from collections import defaultdict", ""};
    for (int i = 0; out.size() < lines; ++i) {
        const QStringList function = {
            QStringLiteral("def handle_%1(path, pattern=r'\\w+'):").arg(i),
            "    counts = defaultdict(int)",
            "    for name in os.listdir(path):",
            "        if re.match(pattern, name):",
            "            counts[name] += 1",
            "    return counts",
            "",
        };
        // The last function is cut to fit: for 500 lines, 4 header lines and 70 functions make
        // 494, and the next gives 6 of its 7.
        for (const QString& line : function)
            if (out.size() < lines)
                out << line;
    }
    return out.join('\n');
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // An even count takes the upper middle value: index 25 of 50.
    return values[values.size() / 2];
}

} // namespace typingbench

#pragma once
// The scripts that the benchmarks open and type into, the same for this app and for its peers.
#include <QByteArray>
#include <QList>

namespace benchscripts {

// A script of `lines` lines in the shapes of everyday code: imports, decorators, classes, docstrings,
// comments, strings of each kind and numbers.
inline QByteArray pythonSource(int lines)
{
    static const QList<QByteArray> block = {
        "import os, sys",
        "from collections import defaultdict",
        "",
        "@dataclass(frozen=True)",
        "class Sample%1(Base):",
        "    \"\"\"A sample with a docstring",
        "    that spans two lines.\"\"\"",
        "    limit: int = 0x1F",
        "",
        "    def step(self, x, rate=0.5, *args, **kwargs):  # one update",
        "        if x is None or not rate > 0:",
        "            raise ValueError(f'bad input {x!r} in %1')",
        "        total = sum(v * rate for v in range(10)) + 3.5e-2",
        "        names = {'a': 1, \"b\": 2, 'path': r'C:\\temp'}",
        "        while total > self.limit:",
        "            total -= 1",
        "        return [total, names, None, True, False]",
        "",
    };
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += QByteArray(block[i % block.size()]).replace("%1", QByteArray::number(i)) + '\n';
    return text;
}

// A file of `lines` short lines, each with a token to colour.
inline QByteArray shortLines(int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text += (i % 10 == 0 ? "def f" : "x = ") + QByteArray::number(i % 1000) + '\n';
    return text;
}

} // namespace benchscripts

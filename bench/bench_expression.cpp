// Times the expression layout on long lines: mixed markup of 1,000 to
// 100,000 characters and lines built to defeat a naive fraction search (a
// run of "[" without a "/" or a "]" makes a search per "[" quadratic). Prints
// the best and the median time of a line and the median per 1,000
// characters; the goal is well under a millisecond per 1,000 characters.

#include "layout/ExpressionLayout.h"

#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

// Keeps the optimiser from dropping the layout whose result nothing reads.
volatile qsizetype sink = 0;

QString filled(QStringView pattern, qsizetype length) {
    QString line;
    line.reserve(length);
    while (line.size() < length)
        line += pattern.first(std::min(pattern.size(), length - line.size()));
    return line;
}

void measure(const char* name, const QString& line) {
    using Clock = std::chrono::steady_clock;
    const int runs = line.size() > 50000 ? 20 : 200;
    std::vector<double> micros;
    micros.reserve(std::size_t(runs));
    for (int run = 0; run < runs; ++run) {
        RowSet rows;
        const auto start = Clock::now();
        LayoutExpression(rows, line);
        const auto stop = Clock::now();
        sink = sink + rows[RowSet::Main].size();
        micros.push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const double median = micros[micros.size() / 2];
    std::printf("%-34s %7lld chars  best %9.1f us  median %9.1f us  %7.1f us per 1000 chars\n",
                name, static_cast<long long>(line.size()), micros.front(), median,
                median * 1000.0 / double(std::max<qsizetype>(line.size(), 1)));
}

} // namespace

int main() {
    const QString mixed = QStringLiteral("x^2+[1/23]-r12*(3.5)/[12/34]^ab+R ＋あ[1/23456]");
    for (const qsizetype length : {1000, 10000, 100000})
        measure("mixed markup", filled(mixed, length));
    for (const qsizetype length : {10000, 100000})
        measure("open brackets \"[[[[...\"", QString(length, u'['));
    measure("open brackets, one \"/\" at the end", QString(99999, u'[') + u'/');
    measure("\"[/\" repeated, no \"]\"", filled(u"[/", 100000));
    measure("stray \"[]\" repeated", filled(u"[]", 100000));
    measure("one long fraction", u'[' + QString(50000, u'1') + u'/' + QString(49997, u'2') + u']');
    measure("root over a digit run", u'r' + QString(99999, u'7'));
    measure("exponent over a digit run", u'^' + QString(99999, u'7'));
    return 0;
}

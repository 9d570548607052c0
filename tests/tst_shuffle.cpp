#include "bank/QuestionBank.h"
#include "bank/Shuffle.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

// The largest float below 1, the highest number the generator may yield.
constexpr float kAlmostOne = 0.99999994f;

// A bank of `lineCount` lines: the title, the subtitle, then "Qk" and "Ak"
// for pair k, cut to `lineCount` lines (an odd count ends in a question
// without its answer).
QuestionBank MakeBank(int lineCount) {
    QStringList lines{QStringLiteral("title"), QStringLiteral("subtitle")};
    for (int k = 1; lines.size() < lineCount; ++k)
        lines << QStringLiteral("Q%1").arg(k) << QStringLiteral("A%1").arg(k);
    QuestionBank bank;
    bank.store(lines.mid(0, lineCount));
    return bank;
}

// places[p - 1] is the pair asked at place p.
using Places = std::vector<int>;

Places FileOrder(int pairs) {
    Places order(static_cast<std::size_t>(pairs));
    for (int p = 1; p <= pairs; ++p)
        order[std::size_t(p - 1)] = p;
    return order;
}

// Applies the swaps of the drawn places r1, r2, r1, r2, ...
void ApplySwaps(Places& order, const QList<int>& drawn) {
    for (int i = 0; i + 1 < drawn.size(); i += 2)
        std::swap(order[std::size_t(drawn[i] - 1)], order[std::size_t(drawn[i + 1] - 1)]);
}

// Whether the file order reads as it was stored: shuffles touch only the
// random order.
bool FileOrderUntouched(const QuestionBank& bank) {
    for (int k = 1; k <= bank.pairCount(); ++k) {
        if (bank.question(k).text != QStringLiteral("Q%1").arg(k) ||
            bank.answer(k).text != QStringLiteral("A%1").arg(k) ||
            bank.pairAsked(k, Order::File) != k)
            return false;
    }
    return true;
}

// A generator that yields `script` and then 0 (which draws question 1, so
// that a pass of two zeros swaps question 1 with itself), counting draws.
struct ScriptedRandom {
    QList<float> script;
    int draws = 0;
    float operator()() {
        const int index = draws++;
        return index < script.size() ? script[index] : 0.0f;
    }
};

// The platform's generator: 24 random bits over 2^24, with a fixed seed.
struct TwisterRandom {
    std::mt19937 twister{20240601};
    int draws = 0;
    float operator()() {
        ++draws;
        return float(twister() >> 8) / 16777216.0f;
    }
};

} // namespace

class TestShuffle : public QObject {
    Q_OBJECT
private slots:
    void drawQuestionNumber_data() {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<float>("u");
        QTest::addColumn<int>("r");
        // 10 pairs: the factor is 9, question 10 is never drawn.
        QTest::newRow("10 pairs, 0") << 10 << 0.0f << 1;
        QTest::newRow("10 pairs, 0.1") << 10 << 0.1f << 1;
        QTest::newRow("10 pairs, 0.25") << 10 << 0.25f << 3;
        QTest::newRow("10 pairs, 0.5") << 10 << 0.5f << 5;
        QTest::newRow("10 pairs, almost 1") << 10 << kAlmostOne << 9;
        QTest::newRow("3 pairs, 0.49") << 3 << 0.49f << 1;
        QTest::newRow("3 pairs, 0.5") << 3 << 0.5f << 2;
        // With two pairs the last stays last, and so the first stays first.
        QTest::newRow("2 pairs, 0.7") << 2 << 0.7f << 1;
        QTest::newRow("2 pairs, almost 1") << 2 << kAlmostOne << 1;
        QTest::newRow("1 pair, almost 1") << 1 << kAlmostOne << 1;
        QTest::newRow("99 pairs, almost 1") << 99 << kAlmostOne << 98;
        // A generator that misbehaves is held to the numbers a good one draws.
        QTest::newRow("10 pairs, 1") << 10 << 1.0f << 9;
        QTest::newRow("10 pairs, 1.5") << 10 << 1.5f << 9;
        QTest::newRow("10 pairs, infinite") << 10 << std::numeric_limits<float>::infinity() << 9;
        QTest::newRow("10 pairs, negative") << 10 << -0.5f << 1;
        QTest::newRow("10 pairs, NaN") << 10 << std::numeric_limits<float>::quiet_NaN() << 1;
        QTest::newRow("99 pairs, 1") << 99 << 1.0f << 98;
        QTest::newRow("1 pair, 1") << 1 << 1.0f << 1;
    }
    void drawQuestionNumber() {
        QFETCH(int, pairs);
        QFETCH(float, u);
        QFETCH(int, r);
        QCOMPARE(DrawPlace(pairs, u), r);
    }

    void drawNeverPassesTheLastMovableQuestion() {
        // For every number of pairs a file can have, the largest u draws the
        // formula's own number, N - 1 for N pairs, whether or not a question
        // without its answer follows them.
        for (int pairs = 1; pairs <= 99; ++pairs) {
            const int highest = std::max(1, pairs - 1);
            const int formula = int(std::floor((pairs - 1) * double(kAlmostOne))) + 1;
            QCOMPARE(formula, highest);
            QCOMPARE(DrawPlace(pairs, kAlmostOne), highest);
        }
    }

    void shuffleMix_data() {
        // `u` is the start of the 42 numbers, the rest being 0; `r` the
        // question numbers they draw, in the order r1, r2 of each pass.
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QList<float>>("u");
        QTest::addColumn<QList<int>>("r");
        QTest::newRow("10 pairs") << 22 << QList<float>{0.5f, 0.25f, 0.75f, 0.0f, kAlmostOne, 0.45f}
                                  << QList<int>{5, 3, 7, 1, 9, 5};
        QTest::newRow("10 pairs, a pair with itself")
            << 22 << QList<float>{0.5f, 0.5f, 0.1f, 0.2f} << QList<int>{5, 5, 1, 2};
        // A question without its answer line after the pairs changes
        // nothing: the places are those of the complete pairs, the last of
        // them left out.
        QTest::newRow("2 pairs and a lone question")
            << 7 << QList<float>{0.6f, 0.7f, 0.7f, 0.7f, 0.66f, 0.6667f}
            << QList<int>{1, 1, 1, 1, 1, 1};
        QTest::newRow("10 pairs and a lone question")
            << 23 << QList<float>{kAlmostOne, 0.0f, 0.947f, 0.95f} << QList<int>{9, 1, 9, 9};
        QTest::newRow("3 pairs") << 8 << QList<float>{0.5f, 0.49f, kAlmostOne, 0.0f, 0.5f, 0.0f}
                                 << QList<int>{2, 1, 2, 1, 2, 1};
        QTest::newRow("1 pair") << 4 << QList<float>{kAlmostOne, 0.5f} << QList<int>{1, 1};
        QTest::newRow("generator yielding 1 and NaN")
            << 22 << QList<float>{1.0f, 0.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f}
            << QList<int>{9, 1, 1, 5};
        QList<float> full;
        QList<int> drawn;
        for (int i = 0; i < 2 * kShufflePasses; ++i) {
            // (j + 0.5) / 9 draws question j + 1 of the 9 movable ones.
            full << float((i % 9 + 0.5) / 9);
            drawn << i % 9 + 1;
        }
        QTest::newRow("10 pairs, all 42 numbers") << 22 << full << drawn;
    }
    void shuffleMix() {
        QFETCH(int, lineCount);
        QFETCH(QList<float>, u);
        QFETCH(QList<int>, r);
        QuestionBank bank = MakeBank(lineCount);
        ScriptedRandom random{u};

        bank.shuffle(std::ref(random));

        QCOMPARE(random.draws, 2 * kShufflePasses);
        Places expected = FileOrder(bank.pairCount());
        ApplySwaps(expected, r);
        QCOMPARE(bank.randomOrder(), expected);
        for (int p = 1; p <= bank.pairCount(); ++p)
            QCOMPARE(bank.pairAsked(p, Order::Random), expected[std::size_t(p - 1)]);
        QVERIFY(FileOrderUntouched(bank));
    }

    void shufflesCompound() {
        // The second shuffle swaps the questions at places 2 and 3, which
        // after the first one are 1 and 3; from file order it would have
        // swapped 2 and 3.
        QuestionBank bank = MakeBank(22);
        ScriptedRandom first{{0.0f, 0.15f}};
        bank.shuffle(std::ref(first));
        ScriptedRandom second{{0.15f, 0.25f}};
        bank.shuffle(std::ref(second));

        Places expected = FileOrder(10);
        expected[0] = 2;
        expected[1] = 3;
        expected[2] = 1;
        QCOMPARE(bank.randomOrder(), expected);
        QVERIFY(FileOrderUntouched(bank));

        // A store brings the random order back to the file's.
        bank.store({QStringLiteral("t"), QStringLiteral("s"), QStringLiteral("Q1"),
                    QStringLiteral("A1"), QStringLiteral("Q2"), QStringLiteral("A2")});
        QCOMPARE(bank.randomOrder(), FileOrder(2));
    }

    void fewerThanFourLinesSwapNothing_data() {
        QTest::addColumn<int>("lineCount");
        QTest::newRow("0 lines") << 0;
        QTest::newRow("1 line") << 1;
        QTest::newRow("2 lines") << 2;
        QTest::newRow("3 lines") << 3;
    }
    void fewerThanFourLinesSwapNothing() {
        QFETCH(int, lineCount);
        QuestionBank bank = MakeBank(lineCount);
        // Without a complete pair nothing is drawn, so that no draw can
        // reach the title and subtitle.
        ScriptedRandom random{{kAlmostOne, 0.0f, 0.5f, 0.0f}};

        bank.shuffle(std::ref(random));
        Places none;
        ShuffleMix(none, std::ref(random));

        QCOMPARE(random.draws, 0);
        QVERIFY(bank.randomOrder().empty());
        QVERIFY(FileOrderUntouched(bank));
    }

    void manyShuffles_data() {
        // Places 1 to `fixedFrom` - 1 each hold another question at some
        // point; from `fixedFrom` on every place keeps its own question.
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<int>("fixedFrom");
        QTest::newRow("1 pair") << 4 << 1;
        QTest::newRow("1 pair and a lone question") << 5 << 1;
        QTest::newRow("2 pairs") << 6 << 1;
        QTest::newRow("2 pairs and a lone question") << 7 << 1;
        QTest::newRow("3 pairs") << 8 << 3;
        QTest::newRow("10 pairs and a lone question") << 23 << 10;
        QTest::newRow("50 pairs") << 102 << 50;
        QTest::newRow("50 pairs and a lone question") << 103 << 50;
        QTest::newRow("99 pairs") << 200 << 99;
        QTest::newRow("99 pairs and question 100") << 201 << 99;
    }
    void manyShuffles() {
        QFETCH(int, lineCount);
        QFETCH(int, fixedFrom);
        QuestionBank bank = MakeBank(lineCount);
        TwisterRandom random;
        const int pairs = bank.pairCount();
        std::vector<bool> moved(std::size_t(pairs + 1), false);
        Places before = FileOrder(pairs);

        for (int shuffle = 1; shuffle <= 300; ++shuffle) {
            bank.shuffle(std::ref(random));
            QCOMPARE(random.draws, 2 * kShufflePasses * shuffle);
            const Places& order = bank.randomOrder();
            Places sorted = order;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(sorted, FileOrder(pairs));
            int changed = 0;
            for (int p = 1; p <= pairs; ++p) {
                const int asked = order[std::size_t(p - 1)];
                if (p >= fixedFrom)
                    QCOMPARE(asked, p);
                moved[std::size_t(p)] = moved[std::size_t(p)] || asked != p;
                changed += asked != before[std::size_t(p - 1)];
            }
            // 21 swaps move at most 42 pairs.
            QVERIFY(changed <= 2 * kShufflePasses);
            before = order;
        }
        for (int p = 1; p < fixedFrom; ++p)
            QVERIFY2(moved[std::size_t(p)],
                     qPrintable(QStringLiteral("place %1 never moved").arg(p)));
        QVERIFY(FileOrderUntouched(bank));
    }
};

QTEST_APPLESS_MAIN(TestShuffle)
#include "tst_shuffle.moc"

#include "layout/Ruby.h"

#include <QTest>

Q_DECLARE_METATYPE(RubyText)

namespace {

using Annotations = QList<RubyAnnotation>;

RubyText read(const QString& plain, const Annotations& annotations) {
    return {plain, annotations, RubyError::None};
}

RubyText fault(const QString& text, RubyError error) {
    return {text, {}, error};
}

} // namespace

class TestRuby : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lineClass");
        QTest::addColumn<RubyText>("expected");
        const int expression = int(LineClass::Expression);
        const int wide = int(LineClass::WideText);
        const int marked = int(LineClass::MarkedText);

        QTest::newRow("no marks") << "図書館　としょかん" << wide << read("図書館　としょかん", {});
        QTest::newRow("a bar without a reading stays") << "a|b" << expression << read("a|b", {});
        QTest::newRow("a close without an open stays") << "うみ》" << wide << read("うみ》", {});
        QTest::newRow("a bar and its base")
            << "｜図書館《としょかん》" << wide << read("図書館", {{0, 3, "としょかん"}});
        QTest::newRow("a half-width bar")
            << "|図書館《としょかん》へ" << expression << read("図書館へ", {{0, 3, "としょかん"}});
        QTest::newRow("a bar over kana and kanji")
            << "あの｜お茶《おちゃ》" << wide << read("あのお茶", {{2, 2, "おちゃ"}});
        QTest::newRow("a bar cuts a run of kanji")
            << "日本｜語《ご》" << wide << read("日本語", {{2, 1, "ご"}});
        QTest::newRow("an earlier bar without a reading stays")
            << "｜あ｜海《うみ》" << wide << read("｜あ海", {{2, 1, "うみ"}});
        QTest::newRow("a run of kanji")
            << "海《うみ》の水" << wide << read("海の水", {{0, 1, "うみ"}});
        QTest::newRow("the run stops at kana")
            << "青い海原《うなばら》" << wide << read("青い海原", {{2, 2, "うなばら"}});
        QTest::newRow("an iteration mark in the run")
            << "人々《ひとびと》" << wide << read("人々", {{0, 2, "ひとびと"}});
        QTest::newRow("shime and ke in the run")
            << "〆切《しめきり》と三ヶ月《さんかげつ》" << wide
            << read("〆切と三ヶ月", {{0, 2, "しめきり"}, {3, 3, "さんかげつ"}});
        QTest::newRow("a kanji beyond the basic plane")
            << "𠮷野《よしの》" << wide << read("𠮷野", {{0, 3, "よしの"}});
        QTest::newRow("two readings side by side")
            << "東《ひがし》京《きょう》" << wide
            << read("東京", {{0, 1, "ひがし"}, {1, 1, "きょう"}});
        QTest::newRow("a reading at the line's end")
            << "みずうみは湖《みずうみ》" << wide << read("みずうみは湖", {{5, 1, "みずうみ"}});
        QTest::newRow("a reading at the line's start")
            << "｜雨《あめ》がふる" << wide << read("雨がふる", {{0, 1, "あめ"}});
        QTest::newRow("a marked line")
            << "apple　林檎《りんご》" << marked << read("apple　林檎", {{6, 2, "りんご"}});
        QTest::newRow("an expression outside the markup")
            << "円《えん》の面積=r^2×3.14" << expression
            << read("円の面積=r^2×3.14", {{0, 1, "えん"}});
        QTest::newRow("a reading of twenty") << "字《" + QString(20, u'あ') + "》" << wide
                                             << read("字", {{0, 1, QString(20, u'あ')}});

        QTest::newRow("an open without its close")
            << "海《うみの水" << wide << fault("海《うみの水", RubyError::Unclosed);
        QTest::newRow("an open inside the reading")
            << "海《う《み》" << wide << fault("海《う《み》", RubyError::Unclosed);
        QTest::newRow("an open at the line's end")
            << "海《" << wide << fault("海《", RubyError::Unclosed);
        QTest::newRow("an empty reading")
            << "海《》" << wide << fault("海《》", RubyError::EmptyReading);
        QTest::newRow("a reading of blanks")
            << "海《　》" << wide << fault("海《　》", RubyError::EmptyReading);
        QTest::newRow("no base at the line's start")
            << "《うみ》" << wide << fault("《うみ》", RubyError::NoBase);
        QTest::newRow("no base after kana")
            << "うみ《うみ》" << wide << fault("うみ《うみ》", RubyError::NoBase);
        QTest::newRow("a bar right before the reading")
            << "海｜《うみ》" << wide << fault("海｜《うみ》", RubyError::NoBase);
        QTest::newRow("no base right after a reading")
            << "海《うみ》《うみ》" << wide << fault("海《うみ》《うみ》", RubyError::NoBase);
        QTest::newRow("a reading of twenty-one")
            << "字《" + QString(21, u'あ') + "》" << wide
            << fault("字《" + QString(21, u'あ') + "》", RubyError::LongReading);
        QTest::newRow("a reading in a numerator")
            << "[円《えん》/2]" << expression << fault("[円《えん》/2]", RubyError::InMarkup);
        QTest::newRow("a reading in a denominator")
            << "[1/円《えん》]" << expression << fault("[1/円《えん》]", RubyError::InMarkup);
        QTest::newRow("a reading on a root's argument")
            << "r円《えん》" << expression << fault("r円《えん》", RubyError::InMarkup);
        QTest::newRow("a reading on a power")
            << "x^|円《えん》" << expression << fault("x^|円《えん》", RubyError::InMarkup);
        QTest::newRow("brackets without a slash are no fraction")
            << "[円《えん》]" << expression << read("[円]", {{1, 1, "えん"}});
        QTest::newRow("wide text has no markup")
            << "［円《えん》／２］" << wide << read("［円／２］", {{1, 1, "えん"}});
        QTest::newRow("the first fault counts")
            << "海《》《うみ》" << wide << fault("海《》《うみ》", RubyError::EmptyReading);
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, lineClass);
        QFETCH(RubyText, expected);
        const RubyText parsed = ParseRuby(Line{text, LineClass(lineClass)});
        QCOMPARE(parsed.error, expected.error);
        QCOMPARE(parsed.plain, expected.plain);
        QCOMPARE(parsed.annotations.size(), expected.annotations.size());
        for (qsizetype i = 0; i < parsed.annotations.size(); ++i) {
            const RubyAnnotation& got = parsed.annotations[i];
            const RubyAnnotation& want = expected.annotations[i];
            QCOMPARE(got.baseStart, want.baseStart);
            QCOMPARE(got.baseLength, want.baseLength);
            QCOMPARE(got.reading, want.reading);
        }
    }
};

QTEST_APPLESS_MAIN(TestRuby)
#include "tst_ruby.moc"

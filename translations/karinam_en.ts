<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ja">
<context>
    <name>Board</name>
    <message>
        <source>全 %1 問</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>もう一度 %1/%2</source>
        <translation>Again %1/%2</translation>
    </message>
</context>
<context>
    <name>BoardView</name>
    <message>
        <source>おわり</source>
        <translation>The end</translation>
    </message>
</context>
<context>
    <name>BoardWindow</name>
    <message>
        <source>カリナム（クラスの画面）</source>
        <translation>カリナム (the class&apos;s screen)</translation>
    </message>
</context>
<context>
    <name>FaceBox</name>
    <message>
        <source>教科書体</source>
        <translation>Textbook</translation>
    </message>
    <message>
        <source>UDゴシック</source>
        <translation>UD Gothic</translation>
    </message>
    <message>
        <source>毛筆</source>
        <translation>Brush</translation>
    </message>
    <message>
        <source>ゴシック体</source>
        <translation>a gothic</translation>
    </message>
    <message>
        <source>明朝体</source>
        <translation>a mincho</translation>
    </message>
    <message>
        <source>%1（入っていないので%2で）</source>
        <translation>%1 (not installed: drawn in %2)</translation>
    </message>
    <message>
        <source>黒板・印刷の文字の書体</source>
        <translation>The face of the board&apos;s and the printed rows</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>書体</source>
        <translation>Face</translation>
    </message>
</context>
<context>
    <name>Messages</name>
    <message>
        <source>ファイルが選ばれていません</source>
        <translation>no file is chosen</translation>
    </message>
    <message>
        <source>ファイル名が正しくありません</source>
        <translation>the file name is not right</translation>
    </message>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>the file is not there</translation>
    </message>
    <message>
        <source>リンク先のファイルがありません</source>
        <translation>the link leads to no file</translation>
    </message>
    <message>
        <source>読み取りの権限がありません</source>
        <translation>no permission to read it</translation>
    </message>
    <message>
        <source>フォルダーなので読み込めません</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>普通のファイルではないので読み込めません</source>
        <translation>it is no ordinary file</translation>
    </message>
    <message>
        <source>ファイルを開けません</source>
        <translation>it cannot be opened</translation>
    </message>
    <message>
        <source>ファイルを読み取れません</source>
        <translation>it cannot be read</translation>
    </message>
    <message>
        <source>ファイルに何も書かれていません</source>
        <translation>nothing is written in it</translation>
    </message>
    <message>
        <source>テキストファイルではありません</source>
        <translation>it is no text file</translation>
    </message>
    <message>
        <source>題名の行だけで、問題がありません</source>
        <translation>it has a title line and no question</translation>
    </message>
    <message>
        <source>題名と副題の行だけで、問題がありません</source>
        <translation>it has a title and a subtitle line and no question</translation>
    </message>
    <message>
        <source>「%1」を読み込めません（%2）。</source>
        <translation>&quot;%1&quot; cannot be loaded (%2).</translation>
    </message>
    <message numerus="yes">
        <source>%1行目までを読み込みました。残りの %n 行以上は読み込んでいません。</source>
        <translation>
            <numerusform>lines up to line %1 were read; the %n or more lines after them were not.</numerusform>
            <numerusform>lines up to line %1 were read; the %n or more lines after them were not.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1行目までを読み込みました。残りの %n 行は読み込んでいません。</source>
        <translation>
            <numerusform>lines up to line %1 were read; the %n line after them was not.</numerusform>
            <numerusform>lines up to line %1 were read; the %n lines after them were not.</numerusform>
        </translation>
    </message>
    <message>
        <source>ファイルが大きすぎるので、始めの %1 MiB だけを読み込みました。</source>
        <translation>the file is too large; only its first %1 MiB were read.</translation>
    </message>
    <message>
        <source>%1行目までを読み込みました。その先は読み取れませんでした。</source>
        <translation>lines up to line %1 were read; the rest could not be.</translation>
    </message>
    <message>
        <source>最後の問題（第%1問）には答えの行がありません。</source>
        <translation>the last question (question %1) has no answer line, and is not asked.</translation>
    </message>
    <message numerus="yes">
        <source>文字として読めないバイトが %n 個あり、「%1」と表示します。</source>
        <translation>
            <numerusform>%n byte could not be read as a character, and shows as &quot;%1&quot;.</numerusform>
            <numerusform>%n bytes could not be read as characters, and show as &quot;%1&quot;.</numerusform>
        </translation>
    </message>
    <message>
        <source>空の行です。空の行も問題か答えの一行に数えます。</source>
        <translation>an empty line; it still counts as a question or an answer line.</translation>
    </message>
    <message>
        <source>長すぎて黒板に入らないので、折り返すか小さくして表示します。</source>
        <translation>too long for the board; it is shown wrapped or smaller.</translation>
    </message>
    <message>
        <source>フォントにない文字があり、その文字は表示できません。</source>
        <translation>holds a character that no font has, which cannot be shown.</translation>
    </message>
    <message>
        <source>全角の ［ ］ ／ ＾ ｒ は分数・累乗・平方根になりません。半角で [1/2] のように書いてください。</source>
        <translation>full-width ［ ］ ／ ＾ ｒ make no fraction, power or root; write them half-width, as in [1/2].</translation>
    </message>
    <message>
        <source>「[」を閉じる「]」がないので、分数になりません。</source>
        <translation>a &quot;[&quot; without its &quot;]&quot; makes no fraction.</translation>
    </message>
    <message>
        <source>タブなどの見えない制御文字は、表示せずに取りのぞきました。</source>
        <translation>invisible control characters, such as tabs, were left out.</translation>
    </message>
    <message>
        <source>長すぎるので、始めの 4096 文字だけを読み込みました。</source>
        <translation>too long; only its first 4,096 characters were read.</translation>
    </message>
    <message>
        <source>文字として読めないバイトがあり、「%1」と表示します。</source>
        <translation>holds bytes that could not be read as characters, shown as &quot;%1&quot;.</translation>
    </message>
    <message numerus="yes">
        <source>%1行目ほか %n 行：%2</source>
        <translation>
            <numerusform>Line %1 and %n other: %2</numerusform>
            <numerusform>Line %1 and %n others: %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>ほかにも注意が %n 件あります。</source>
        <translation>
            <numerusform>There is %n more notice.</numerusform>
            <numerusform>There are %n more notices.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1行目：%2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>問題の一覧&#x3000;「%1」</source>
        <translation>Questions of &quot;%1&quot;</translation>
    </message>
    <message>
        <source>第 %1問&#x3000;%2・%3行目</source>
        <translation>Question %1, lines %2 and %3</translation>
    </message>
    <message>
        <source>題名と副題&#x3000;1・2行目</source>
        <translation>Title and subtitle, lines 1 and 2</translation>
    </message>
    <message>
        <source>どのカードも、書いたとおりに表示されます。Ctrl+P で印刷、Esc で閉じます。</source>
        <translation>Every card shows as it is written. Ctrl+P prints, Esc closes.</translation>
    </message>
    <message numerus="yes">
        <source>赤い枠の %n 枚のカードには、書いたとおりに表示されない行があります。カードの下に、その行の番号とわけがあります。Ctrl+P で印刷、Esc で閉じます。</source>
        <translation>
            <numerusform>The %n card in a red frame has a line that does not show as it is written; under the card are the line&apos;s number and why. Ctrl+P prints, Esc closes.</numerusform>
            <numerusform>The %n cards in a red frame have lines that do not show as they are written; under each card are the lines&apos; numbers and why. Ctrl+P prints, Esc closes.</numerusform>
        </translation>
    </message>
    <message>
        <source>問題ファイルを読み込んでから、Ctrl+L で問題の一覧を開いてください。</source>
        <translation>Load a question file first, then open the list of its questions with Ctrl+L.</translation>
    </message>
    <message>
        <source>問題ファイルを読み込んでから、Ctrl+P で印刷してください。</source>
        <translation>Load a question file first, then print it with Ctrl+P.</translation>
    </message>
    <message>
        <source>「%1」を読み込んでいます…</source>
        <translation>Loading &quot;%1&quot;…</translation>
    </message>
    <message>
        <source>問題ファイルを一覧から選んで、「問題読込」を押してください。</source>
        <translation>Choose a question file in the list and press 「問題読込」.</translation>
    </message>
    <message>
        <source>フォルダー「%1」を読んでいます…</source>
        <translation>Reading the folder &quot;%1&quot;…</translation>
    </message>
    <message>
        <source>フォルダー「%1」には問題ファイル（.txt）がありません。問題ファイルを入れると、一覧に出ます。</source>
        <translation>The folder &quot;%1&quot; holds no question file (.txt). Question files put in it appear in the list.</translation>
    </message>
    <message>
        <source>「Speed」には数字を入れてください（1 で4秒、0.5 で2秒）。</source>
        <translation>Enter a number in Speed (1 for 4 seconds, 0.5 for 2 seconds).</translation>
    </message>
    <message>
        <source>「Speed」には0以上の数を入れてください。</source>
        <translation>Enter a number of 0 or more in Speed.</translation>
    </message>
    <message>
        <source>「問題数」には数字か「すべて」を入れてください。</source>
        <translation>Enter a number or 「すべて」 (all) in 「問題数」.</translation>
    </message>
    <message>
        <source>「問題数」には1以上の整数か「すべて」を入れてください。</source>
        <translation>Enter a whole number of 1 or more, or 「すべて」 (all), in 「問題数」.</translation>
    </message>
    <message>
        <source>この問題ファイルには、答えの行のある問題がありません。</source>
        <translation>This question file has no question with an answer line.</translation>
    </message>
    <message>
        <source>「もう一度」の問題がありません。出題中に M を押すと、そのとき出ている問題に「もう一度」の印がつきます。</source>
        <translation>No question is marked 「もう一度」 (again). Press M during a drill to mark the question on the board.</translation>
    </message>
    <message>
        <source>Speed 0：PageDown で次へ進みます</source>
        <translation>Speed 0: PageDown moves on</translation>
    </message>
    <message>
        <source>停止中</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>PageDown で次へ</source>
        <translation>PageDown for the next</translation>
    </message>
    <message>
        <source>停止中：再開すると次へ進みます</source>
        <translation>Paused: the next question follows on resuming</translation>
    </message>
    <message>
        <source>停止中&#x3000;あと %1 秒</source>
        <translation>Paused, %1 s left</translation>
    </message>
    <message>
        <source>あと %1 秒</source>
        <translation>%1 s left</translation>
    </message>
    <message>
        <source>黒板（灰色の答えは、まだクラスに見えていません）</source>
        <translation>The board (the grey answer is not yet shown to the class)</translation>
    </message>
    <message>
        <source>黒板（クラスに見えているもの）</source>
        <translation>The board (what the class sees)</translation>
    </message>
    <message>
        <source>次の問題と答え</source>
        <translation>The next question and its answer</translation>
    </message>
    <message>
        <source>次の問題はありません</source>
        <translation>No next question</translation>
    </message>
    <message>
        <source>「もう一度」の問題（M で印をつけます）</source>
        <translation>Questions marked 「もう一度」 (M marks one)</translation>
    </message>
    <message numerus="yes">
        <source>「もう一度」の問題（%n問）</source>
        <translation>
            <numerusform>Questions marked 「もう一度」 (%n)</numerusform>
            <numerusform>Questions marked 「もう一度」 (%n)</numerusform>
        </translation>
    </message>
    <message>
        <source>PageDown と同じです</source>
        <translation>The same as PageDown</translation>
    </message>
    <message>
        <source>クラスの画面と先生の画面を入れかえます（画面が二つあって、黒板だけを表示しているとき）</source>
        <translation>Swaps the class&apos;s screen and the teacher&apos;s (with two screens, while the board is shown alone)</translation>
    </message>
    <message>
        <source>M と同じです。黒板の問題に「もう一度」の印をつけます（もう一度押すと外します）</source>
        <translation>The same as M: marks the question on the board 「もう一度」 (again); pressed again, takes the mark off</translation>
    </message>
    <message>
        <source>Shift+M と同じです</source>
        <translation>The same as Shift+M</translation>
    </message>
    <message>
        <source>第 %1問から</source>
        <translation>from question %1</translation>
    </message>
    <message>
        <source>第 %1問&#x3000;%2</source>
        <translation>Question %1: %2</translation>
    </message>
    <message>
        <source>空の行です。空の行も一行に数えるので、ここから後の問題と答えが一行ずつずれて、問題が答えとして出ます。まちがいなら、この行を消してください。</source>
        <translation>an empty line; it counts as a line, so every question and answer after it moves one line on, and questions show as answers. If it is a slip, remove it.</translation>
    </message>
    <message>
        <source>帯分数は、[ ] の外の「/」が「÷」になり「2と1÷3」と出ます。2[1/3] のように書いてください。</source>
        <translation>a mixed number: outside brackets &quot;/&quot; shows as &quot;÷&quot; (&quot;2と1÷3&quot;); write it as 2[1/3].</translation>
    </message>
    <message>
        <source>英語の単語は、行の始めに &amp; をつけてください。&amp; がないと、小文字の r が平方根の記号になります（orange が o√ange）。</source>
        <translation>English words need &amp; at the start of the line; without it a lowercase r becomes a root sign (orange shows as o√ange).</translation>
    </message>
    <message>
        <source>空の行です。空の行も一行に数えるので、第%1問から後の問題と答えが一行ずつずれて、問題が答えとして出ます。まちがいなら、この行を消してください。</source>
        <translation>an empty line; it counts as a line, so from question %1 on every question and answer moves one line on, and questions show as answers. If it is a slip, remove it.</translation>
    </message>
    <message>
        <source>%1行目の空の行のため、問題と答えが一行ずれています。</source>
        <translation>Line %1 is empty, so the questions and answers here are one line out.</translation>
    </message>
    <message>
        <source>ふりがなの「《」を閉じる「》」がないので、書いたとおりに表示します。</source>
        <translation>furigana: a &quot;《&quot; without its &quot;》&quot;; the line shows as written.</translation>
    </message>
    <message>
        <source>ふりがなの「《》」の中が空なので、書いたとおりに表示します。</source>
        <translation>furigana: &quot;《》&quot; holds no reading; the line shows as written.</translation>
    </message>
    <message>
        <source>ふりがなをつける漢字が「《」の前にありません。かなにつけるときは、｜かな《よみ》 のように書いてください。</source>
        <translation>furigana: no kanji before the &quot;《&quot; to put it over; for other characters write ｜かな《よみ》.</translation>
    </message>
    <message>
        <source>ふりがなが 20 文字より長いので、書いたとおりに表示します。</source>
        <translation>furigana longer than 20 characters; the line shows as written.</translation>
    </message>
    <message>
        <source>分数・累乗・平方根の中には、ふりがなをつけられません。</source>
        <translation>furigana cannot stand inside a fraction, a power or a root.</translation>
    </message>
    <message>
        <source>「問題数」には%1以下の整数か「すべて」を入れてください。</source>
        <translation>Enter a whole number of %1 or less, or 「すべて」 (all), in 「問題数」.</translation>
    </message>
    <message>
        <source>フォルダー「%1」が見つかりません。移動か削除をされたようです。同じ場所にフォルダーができると、一覧に出ます。</source>
        <translation>The folder 「%1」 is not there: it seems to have been moved or deleted. When a folder appears at the same place, its files are listed.</translation>
    </message>
    <message>
        <source>フォルダー「%1」を読む許可がないため、一覧を出せません。</source>
        <translation>The folder 「%1」 cannot be listed: there is no permission to read it.</translation>
    </message>
    <message>
        <source>%1（応答がありません）</source>
        <translation>%1 (not answering)</translation>
    </message>
    <message>
        <source>絵のファイルが、問題ファイルのフォルダーにありません。絵の名前のわくだけを出します。</source>
        <translation>the picture is not in the question file&apos;s folder; a frame with its name shows instead.</translation>
    </message>
    <message>
        <source>絵のファイルを読み取れません。絵の名前のわくだけを出します。</source>
        <translation>the picture file cannot be read; a frame with its name shows instead.</translation>
    </message>
    <message>
        <source>絵は、問題ファイルのフォルダーか、その中のフォルダーに置いてください（「..」や外を指すリンクは使えません）。</source>
        <translation>put the picture in the question file&apos;s folder or a folder inside it (no &quot;..&quot; and no link pointing outside it).</translation>
    </message>
    <message>
        <source>絵が大きすぎます（5000 万画素まで）。絵の名前のわくだけを出します。</source>
        <translation>the picture is too large (50 million pixels at most); a frame with its name shows instead.</translation>
    </message>
    <message>
        <source>ファイルの中身が、名前の拡張子の形式の絵ではありません。絵の名前のわくだけを出します。</source>
        <translation>the file is not a picture of the kind its name&apos;s ending says; a frame with its name shows instead.</translation>
    </message>
    <message>
        <source>絵のファイルがこわれていて、絵を出せません。絵の名前のわくだけを出します。</source>
        <translation>the picture file is damaged and does not decode; a frame with its name shows instead.</translation>
    </message>
    <message>
        <source>Ctrl+Shift+M と同じです。読み込んだファイルの「もう一度」の印をすべて外します</source>
        <translation>The same as Ctrl+Shift+M: takes every 「もう一度」 mark of the loaded file off</translation>
    </message>
    <message>
        <source>Ctrl+S と同じです。印をつけた問題だけの問題ファイルを、読み込んだファイルと同じフォルダーに新しく作ります</source>
        <translation>The same as Ctrl+S: makes a new question file of the marked questions only, in the folder of the loaded file</translation>
    </message>
    <message>
        <source>%1時間%2分</source>
        <translation>%1 h %2 min</translation>
    </message>
    <message>
        <source>%1分%2秒</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1秒</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>約 %1</source>
        <translation>about %1</translation>
    </message>
    <message>
        <source>経過 %1&#x3000;のこり 約 %2</source>
        <translation>%1 gone, about %2 left</translation>
    </message>
    <message>
        <source>「もう一度」の印がついた問題がないので、保存しませんでした。出題中に M で印をつけてください。</source>
        <translation>No question is marked 「もう一度」, so nothing was saved. Mark questions with M during a drill.</translation>
    </message>
    <message numerus="yes">
        <source>「もう一度」の問題 %n問を「%1」に保存しました。</source>
        <translation>
            <numerusform>Saved %n marked question as &apos;%1&apos;.</numerusform>
            <numerusform>Saved %n marked questions as &apos;%1&apos;.</numerusform>
        </translation>
    </message>
    <message>
        <source>ディスクがいっぱいです</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>このフォルダーには書き込めません</source>
        <translation>this folder cannot be written to</translation>
    </message>
    <message>
        <source>書き込めませんでした</source>
        <translation>the file could not be written</translation>
    </message>
    <message>
        <source>「%1」を保存できませんでした（%2）。読み込んだ問題はそのままです。</source>
        <translation>&apos;%1&apos; could not be saved (%2). The loaded questions stay as they are.</translation>
    </message>
    <message>
        <source>このカリナムは、この拡張子の形式の絵を出せません（ファイルがこわれているのではありません）。PNG か JPEG にすると出せます。絵の名前のわくだけを出します。</source>
        <translation>This build of the program cannot show pictures of this kind (the file is not damaged). As PNG or JPEG it can. Only a frame with the picture&apos;s name is shown.</translation>
    </message>
</context>
<context>
    <name>PrintLayout</name>
    <message>
        <source>解答</source>
        <translation>Answers</translation>
    </message>
    <message>
        <source>名前</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>日付</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>点数</source>
        <translation>Score</translation>
    </message>
</context>
<context>
    <name>PrintPreview</name>
    <message>
        <source>印刷プレビュー&#x3000;%1</source>
        <translation>Print preview: %1</translation>
    </message>
    <message>
        <source>問題カード</source>
        <translation>Flash cards</translation>
    </message>
    <message>
        <source>プリント</source>
        <translation>Worksheet</translation>
    </message>
    <message>
        <source>問題カード：A4 に 8 枚、裏に答え（長い辺でとじる両面印刷）。プリント：20 問ずつの問題と、そのあとに解答。</source>
        <translation>Flash cards: 8 to an A4 page, the answers on the back (print on both sides, bound on the long edge). Worksheet: the questions 20 at a time, then the answers.</translation>
    </message>
    <message>
        <source>「もう一度」の問題だけ</source>
        <translation>Only those marked 「もう一度」</translation>
    </message>
    <message>
        <source>M で「もう一度」の印をつけた問題だけを、カードにもプリントにもします。</source>
        <translation>Prints only the questions marked 「もう一度」 with M, as cards or as a worksheet.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>問題と解答</source>
        <translation>Questions and answers</translation>
    </message>
    <message>
        <source>問題だけ</source>
        <translation>Questions only</translation>
    </message>
    <message>
        <source>解答だけ</source>
        <translation>Answers only</translation>
    </message>
    <message>
        <source>1ページ %1 問</source>
        <translation>%1 a page</translation>
    </message>
    <message>
        <source>長い問題は欄が広がるので、そのページの問題は少なくなります。</source>
        <translation>A long question gets a taller cell, so its page holds fewer questions.</translation>
    </message>
</context>
<context>
    <name>RubyBox</name>
    <message>
        <source>ふりがな</source>
        <translation>Furigana</translation>
    </message>
    <message>
        <source>いつも</source>
        <translation>Always</translation>
    </message>
    <message>
        <source>答えで</source>
        <translation>With answer</translation>
    </message>
    <message>
        <source>なし</source>
        <translation>Never</translation>
    </message>
</context>
<context>
    <name>TeacherPhase</name>
    <message>
        <source>出題前</source>
        <translation>Not started</translation>
    </message>
    <message>
        <source>出題中</source>
        <translation>Asking</translation>
    </message>
    <message>
        <source>停止中&#x3000;%1</source>
        <translation>Paused, %1</translation>
    </message>
    <message>
        <source>終わり&#x3000;%1問</source>
        <translation>Over, %1 asked</translation>
    </message>
</context>
<context>
    <name>TeacherView</name>
    <message>
        <source>カリナム（先生の画面）</source>
        <translation>カリナム (the teacher&apos;s view)</translation>
    </message>
    <message>
        <source>次へ</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>画面を入れかえる</source>
        <translation>Swap the screens</translation>
    </message>
    <message>
        <source>もう一度</source>
        <translation>Again (もう一度)</translation>
    </message>
    <message>
        <source>「もう一度」の問題だけ</source>
        <translation>Only those marked 「もう一度」</translation>
    </message>
    <message>
        <source>しるしを消す</source>
        <translation>Clear the marks</translation>
    </message>
    <message>
        <source>「もう一度」の問題を保存</source>
        <translation>Save those marked</translation>
    </message>
    <message>
        <source>書体</source>
        <translation>Face</translation>
    </message>
</context>
</TS>

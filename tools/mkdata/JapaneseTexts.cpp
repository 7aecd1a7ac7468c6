/*
 * Holds the Japanese texts in two flat tables and looks them up by a linear scan that returns the
 * first match or null. One table is keyed by numeric string id. The other is keyed by the exact
 * English text of the sample missions and level names. WithLineBreaks is a separate step that
 * works on any UTF-8 text. It decodes the text to UTF-16 units, re-encodes each unit, and inserts
 * the '|' wrap mark after each character in the Japanese range, unless the character after it is a
 * closing mark. The lookups return the stored literal unchanged, with no marks.
 */
#include "JapaneseTexts.h"

#include "ByteWriter.h"

#include <cstring>

namespace mkdata {
namespace {

// One entry of the id table: a string id and its UTF-8 literal. The literal has static storage, so
// JapaneseText can hand its pointer out.
struct ById {
    int id;
    const char* text;
};

// The entries are in no order, and the lookup does not need one. Because the scan stops at the
// first hit, a repeated id would only ever yield its earlier entry. Some texts keep printf-style
// markers (%d in id 8, %s in 45057) or embedded \n breaks (id 52).
const ById kById[] = {
    {56, "ポーズ"},
    {54, "画面にタッチ"},
    {89, "タップして掘る"},
    {97, "尋問：円が印に重なった瞬間にタッチしよう。"},
    {98, "円はひとつずつ現れる。"},
    {99, "今だ、タッチ！"},
    {100, "早すぎる。円が小さくなるまで待とう。"},
    {101, "遅すぎる。消える前にタッチしよう。"},
    {102, "よくやった。"},
    {107, "数字の順にたどろう。"},
    {108, "時間切れになる前に終わらせよう。"},
    {109, "準備はできた。口を割らせろ。"},
    {110, "円が閉じる前にタッチ"},
    {154, "これ以上は持てない"},
    {81, "新しいゲームを始めますか？"},
    {82, "今のゲームの進行は失われます。"},
    {83, "やさしい"},
    {84, "ふつう"},
    {85, "むずかしい"},
    {86, "新しいゲーム"},
    {87, "難易度"},
    {88, "難易度を選ぶ"},
    {90, "ミッションを最初からやり直しますか？"},
    {91, "最後のチェックポイントに戻りますか？"},
    {92, "プロフィールをリセットしますか？"},
    {93, "解放したミッションとアップグレードはすべて失われます。"},
    {94, "キャンペーンを制覇した。より険しい道が開かれた。"},
    {96, "キャンペーンをまた制覇した。"},
    {119, "基本の一撃"},
    {131, "剣ボタンをタップして攻撃。リズムよく続けてタップするとコンボ。"},
    {120, "コンボ"},
    {121, "防御"},
    {122, "反撃"},
    {123, "回避"},
    {124, "キック"},
    {125, "重い一撃"},
    {126, "なぎ払い"},
    {127, "つかみ"},
    {128, "盾の敵と戦う"},
    {129, "斧の敵と戦う"},
    {130, "とどめの一撃"},
    {132, "リズムよく三回打って、強い一撃で締めよう。"},
    {133, "防御ボタンを押し続けて攻撃を止めよう。"},
    {134, "敵が攻撃する瞬間に打ち、その一撃を返そう。"},
    {135, "防御しながら横にスワイプしてかわそう。"},
    {136, "キックで衛兵を押し返し、構えを崩そう。"},
    {137, "剣ボタンを押し続け、離すと重い一撃。"},
    {138, "なぎ払いは周りの敵すべてを打つ。"},
    {139, "ひるんだ敵をつかんで打ち倒そう。"},
    {140, "打つ前に盾をキックで払おう。"},
    {141, "斧をかわし、振り上げた隙に打とう。"},
    {142, "倒れた敵を打って戦いを終わらせよう。"},
    {159, "剣ボタンをタップして剣を抜こう。"},
    {160, "敵が攻撃する瞬間に打って反撃しよう。"},
    {161, "武器ボタンをタップしてクロスボウを持とう。"},
    {162, "画面にタッチして狙おう。"},
    {163, "アクションボタンをタップして目の前の物を使おう。"},
    {164, "アップグレードに足りるオーブが集まった。"},
    {171, "画面にタッチ"},
    {172, "武器ボタンをタップして煙玉を持とう。"},
    {173, "攻撃ボタンをタップして短剣を投げよう。"},
    {174, "オーブでアップグレードを買える：上のオーブボタンをタップ。"},
    {177, "English"},
    {178, "Deutsch"},
    {179, "Français"},
    {180, "Italiano"},
    {181, "Español"},
    {182, "日本語"},
    {1024, "画面にタッチして続ける"},
    {1025, "新しいゲーム"},
    {1026, "プレイ"},
    {1027, "つづける"},
    {1028, "ミッション"},
    {1029, "オプション"},
    {1030, "クレジット"},
    {1031, "戦闘訓練"},
    {1032, "言語"},
    {1036, "ロード中"},
    {1037, "オプション"},
    {1038, "ミッションを選ぶ"},
    {1039, "ゲーム設定"},
    {1040, "情報"},
    {1041, "ヘルプ"},
    {1042, "サウンド"},
    {1043, "ボイス：オン"},
    {1044, "ボイス：オフ"},
    {1045, "音量"},
    {1046, "効果音"},
    {1047, "音楽"},
    {1048, "ミッションを離れています..."},
    {1049, "メインメニューに戻りますか？"},
    {1050, "はい"},
    {1051, "いいえ"},
    {1052, "OK"},
    {1053, "戻る"},
    {1054, "プロフィールをリセット"},
    {1061, "ヒント：オン"},
    {1062, "ヒント：オフ"},
    {1066, "ミッションをやり直す"},
    {1067, "最後のチェックポイント"},
    {1069, "メインメニュー"},
    {1144, "画面の左下のスティックで移動しよう。"},
    {1145, "右のアクションボタンをタップしてジャンプと攻撃。"},
    {1146, "防御ボタンを押し続けて攻撃を受け止めよう。"},
    {1147, "オーブを集めて、ミッションの合間にアップグレードを買おう。"},
    {1148, "ゲームはチェックポイントごとに保存される。"},
    {1149, "プロフィールをリセットしました。"},
    {1150, "次へ"},
    {1151, "武器を選ぶ"},
    {1152, "短剣"},
    {1153, "クロスボウ"},
    {1154, "剣"},
    {1155, "爆弾"},
    {1156, "煙玉"},
    {1157, "前へ"},
    {1158, "スティック固定：オフ"},
    {1159, "スティック固定：オン"},
    {1160, "ゲームを終了しますか？"},
    {5, "スキル"},
    {6, "さらなるスキル"},
    {8, "オーブがあと%d個必要。"},
    {9, "体力の枠をひとつ買いますか？"},
    {10, "体力の枠がひとつ増えた。"},
    {11, "より強い剣を買いますか？"},
    {12, "剣が強くなった。"},
    {13, "価格"},
    {14, "もう買える物はない。"},
    {32, "オーブ"},
    {33, "体力"},
    {34, "剣"},
    {52, "物語を進めると\nこのスキルが\n解放される。"},
    {53, "未解放"},
    {168, "集めたオーブはここで数えられる。"},
    {169, "体力の枠を増やすのに使おう。"},
    {170, "あるいは強い剣に。"},
    {15, "壁走り"},
    {35, "壁沿いに走って隙間を越える。"},
    {16, "剣コンボ I"},
    {36, "リズムよく二回打つ。"},
    {17, "剣コンボ II"},
    {37, "リズムよく三回打つ。"},
    {18, "剣コンボ III"},
    {38, "四回目の一撃でコンボを締める。"},
    {19, "剣コンボ IV"},
    {39, "コンボで衛兵の防御を崩す。"},
    {20, "剣コンボ V"},
    {40, "最も長いコンボ。"},
    {21, "反撃"},
    {41, "攻撃が当たる直前に防御して打ち返す。"},
    {22, "静かな制圧"},
    {42, "見つからずに背後に回り、衛兵を倒す。"},
    {23, "とどめの一撃"},
    {43, "倒れた衛兵を打って戦いを終える。"},
    {24, "フック"},
    {44, "輪にフックを投げて振り渡る。"},
    {25, "投げ短剣"},
    {45, "遠くの衛兵に短剣を投げる。"},
    {26, "壁ジャンプ"},
    {46, "壁を蹴って高い足場へ。"},
    {27, "縁つかみ"},
    {47, "縁をつかんでよじ登る。"},
    {28, "クロスボウ"},
    {48, "衛兵や的に矢を放つ。"},
    {29, "煙玉"},
    {49, "煙に紛れて姿を消す。"},
    {30, "爆弾"},
    {50, "壁や衛兵を吹き飛ばす。"},
    {31, "変装"},
    {51, "服を替えて衛兵の前を通る。"},
    {45056, "クレジット"},
    {45057, "バージョン %s"},
    {45058, "すべて自作のコードで作ったゲーム"},
    {3084, "旧市街は眠る。その壁はすべての登り手を覚えている。"},
    {3085, "訓練は夜明けに始まる。"},
};

// One entry keyed by a whole English text. It is compared byte for byte, so changing a single
// letter or the final full stop in the English breaks the match.
struct ByEnglish {
    const char* english;
    const char* text;
};

// Mission titles, their step messages and the level names share this one table. Each key must
// equal the English text exactly, including punctuation and the string-literal splits that join
// into one sentence.
const ByEnglish kMissions[] = {
    {"The training yard", "訓練場"},
    {"The gate home", "帰り道の門"},
    {"The guards' yard", "衛兵の中庭"},
    {"Over the rooftops", "屋根を越えて"},
    {"Welcome. Walk ahead with the stick.", "ようこそ。スティックで前へ歩こう。"},
    {"Run at the gap and jump across.", "隙間に向かって走り、跳び越えよう。"},
    {"Vault the low wall, then climb the higher one.", "低い壁を乗り越え、次に高い壁を登ろう。"},
    {"Run along the wall on your left.", "左の壁沿いに走ろう。"},
    {"A long drop hurts. Jump down when you are ready.", "高い所から落ちると痛い。準備ができたら飛び降りよう。"},
    {"Checkpoint reached. The exit is ahead.", "チェックポイントに到達。出口はこの先だ。"},
    {"Well done. On to the next mission.", "よくやった。次のミッションへ。"},
    {"Reach the gate at the end of the yard.", "中庭の奥の門までたどり着こう。"},
    {"The way home is open. Thank you for playing.", "帰り道は開いた。遊んでくれてありがとう。"},
    {"Guards ahead. Your friend will follow you.", "この先に衛兵。仲間がついてくる。"},
    {"A guard patrols the yard. Strike until he falls.", "衛兵が中庭を巡回している。倒れるまで打て。"},
    {"Well fought. Checkpoint reached.", "見事な戦いだ。チェックポイントに到達。"},
    {"Behind the gate: a shield, an axe and a charger.", "門の向こうには盾、斧、突進する敵。"},
    {"Beware the grenadier's bombs and the sword master.", "擲弾兵の爆弾と剣の達人に気をつけろ。"},
    {"The yard is behind you. On to the next mission.", "中庭を抜けた。次のミッションへ。"},
    {"Cross the town over the roofs to the yard beyond.", "屋根伝いに町を越え、その先の中庭へ。"},
    {"Push the big crate, lift the small box. The supply boxes hold a torch and bolts.",
     "大きな木箱は押し、小さな箱は持ち上げよう。補給箱には松明と矢がある。"},
    {"Climb the ladder to the roof.", "はしごで屋根に登ろう。"},
    {"The yard is beyond the fourth roof. Its guards must not see us.", "中庭は四つ目の屋根の先。衛兵に見られてはならない。"},
    {"Then I go by the beam, the rope and the hook. Nobody looks up.", "なら梁とロープとフックで行く。誰も上は見ない。"},
    {"Walk the beam across the alley; from the next roof, jump to the rope and swing over.",
     "梁を渡って路地を越え、次の屋根からロープに跳び移って振り渡ろう。"},
    {"Checkpoint reached. Throw your hook at the point above the next alley.",
     "チェックポイントに到達。次の路地の上の支点にフックを投げよう。"},
    {"Hang from the edge and drop to the terrace. The guard below has his back to you: leap on him.",
     "縁にぶら下がってテラスへ降りよう。下の衛兵は背を向けている。飛びかかれ。"},
    {"Take bombs from the box and creep up behind the other guard. Then empty the merchant's purse, question the "
     "scribe alone and dig up the chest.",
     "箱から爆弾を取り、もう一人の衛兵の背後に忍び寄れ。次に商人の財布を抜き、書記をひとりにして尋問し、宝箱を掘り出せ。"},
    {"The yard is yours. On to the gate.", "中庭は制した。門へ向かえ。"},
    // The mission menu's level names.
    {"Harbour", "港"}, {"Old town", "旧市街"}, {"Market", "市場"}, {"Temple", "神殿"}, {"Citadel", "城塞"},
    {"Catacombs", "地下墓地"}, {"Bridges", "橋"}, {"Gardens", "庭園"}, {"Barracks", "兵舎"}, {"Arena", "闘技場"},
    {"Palace", "宮殿"}, {"Towers", "塔"}, {"Summit", "頂上"},
};

} // namespace

// Scans every entry in order, so the cost grows with the table. An id with no entry gives null
// rather than any fallback text.
const char* JapaneseText(int id)
{
    for (const ById& t : kById)
        if (t.id == id)
            return t.text;
    return nullptr;
}

// The null check sits inside the loop, so a null argument skips every comparison and falls through
// to return null without touching strcmp.
const char* JapaneseMissionText(const char* english)
{
    for (const ByEnglish& t : kMissions)
        if (english && std::strcmp(t.english, english) == 0)
            return t.text;
    return nullptr;
}

namespace {
// Covers U+3000 to U+9FFF: CJK punctuation, hiragana, katakana and the unified ideographs. Latin
// letters, digits and full-width forms such as U+FF01 are outside it, so no mark follows them.
bool IsJapanese(char16_t c)
{
    return c >= 0x3000 && c < 0xA000;
}
// Closing marks that never start a line.
bool Closes(char16_t c)
{
    // Tested on the character after the current one: a mark before one of these would let a line
    // begin with it. For example, in "った" the mark goes after っ, not before it.
    return c == u'。' || c == u'、' || c == u'」' || c == u'）' || c == u'！' || c == u'？' || c == u'ー' ||
           c == u'ッ' || c == u'っ' || c == u'ャ' || c == u'ュ' || c == u'ョ' || c == u'ゃ' || c == u'ゅ' || c == u'ょ';
}
// Encodes one UTF-16 unit as one to three UTF-8 bytes. For example, U+00E9 becomes C3 A9, and
// U+3042 becomes E3 81 82 (0x3042 >> 12 = 3, then (0x3042 >> 6) & 0x3F = 1, then 0x3042 & 0x3F =
// 2).
void AppendUtf8(std::string& out, char16_t c)
{
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | (c >> 6));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xE0 | (c >> 12));
        out += (char)(0x80 | ((c >> 6) & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}
} // namespace

// For example, "よくやった。" becomes "よ|く|やっ|た。". Marks follow よ, く and っ. No mark follows や, because っ
// closes, or た, because 。 closes, or 。, because it is last.
std::string WithLineBreaks(const std::string& text)
{
    // Working on UTF-16 units makes each kana or ideograph a single element that can be tested
    // against the ranges and peeked one ahead.
    const std::vector<char16_t> units = datakit::Utf8ToUtf16(text);
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        AppendUtf8(out, units[i]);
        // Stops a trailing mark after the final character, and keeps units[i + 1] from being read
        // past the end.
        const bool last = i + 1 == units.size();
        if (!last && IsJapanese(units[i]) && !Closes(units[i + 1]))
            out += '|';
    }
    return out;
}

} // namespace mkdata

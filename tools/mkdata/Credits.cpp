/*
 * Holds the credits roll as a table of lines in six languages and turns it into one string per
 * credits string id. Heading and role lines carry text in every language, while blank entries mark
 * the breaks between sections. CreditLines counts both kinds and spreads the unused ids as equal
 * runs of empty strings at each break, capped so that no run is too long. It then pads the end
 * with empty strings until the list covers every id.
 */
#include "Credits.h"

#include <algorithm>

namespace mkdata {
namespace {

// A line of the roll by language; a heading names a part of the work, the lines
// under it say what was made. Only roles are named, never people.
struct Line {
    // One slot per language, indexed by CreditLines' language argument; a break entry sets only
    // texts[0], to an empty string, and leaves the other five null.
    const char* texts[6];
};

// Entries are emitted top to bottom, and each entry whose first text is empty becomes one gap; the
// table holds 36 text lines and 8 breaks.
const Line kRoll[] = {
    {{"Game design", "Spieldesign", "Conception", "Progettazione del gioco", "Diseño del juego", "ゲームデザイン"}},
    {{"The Quorvans team", "Das Quorvans-Team", "L'équipe Quorvans", "Il team di Quorvans", "El equipo de Quorvans", "Quorvans チーム"}},
    {{""}},
    {{"Story and missions", "Geschichte und Missionen", "Histoire et missions", "Storia e missioni", "Historia y misiones", "ストーリーとミッション"}},
    {{"The mission writers", "Die Missionsautoren", "Les auteurs des missions", "Gli autori delle missioni", "Los guionistas de misiones", "ミッション脚本チーム"}},
    {{""}},
    {{"Programming", "Programmierung", "Programmation", "Programmazione", "Programación", "プログラム"}},
    {{"Platform layer and start-up", "Plattformschicht und Start", "Couche système et démarrage", "Livello di piattaforma e avvio", "Capa de plataforma y arranque", "プラットフォームと起動"}},
    {{"Renderer, sprites and fonts", "Renderer, Sprites und Schriften", "Rendu, sprites et polices", "Rendering, sprite e caratteri", "Render, sprites y fuentes", "描画・スプライト・フォント"}},
    {{"Animation and effects", "Animation und Effekte", "Animation et effets", "Animazione ed effetti", "Animación y efectos", "アニメーションとエフェクト"}},
    {{"The hero: climbing, beams and ropes", "Der Held: Klettern, Balken und Seile", "Le héros : escalade, poutres et cordes", "L'eroe: arrampicate, travi e corde", "El héroe: escalada, vigas y cuerdas", "主人公：登攀・梁・ロープ"}},
    {{"Sword combat", "Schwertkampf", "Combat à l'épée", "Combattimento con la spada", "Combate con espada", "剣の戦い"}},
    {{"Guards, patrols and alarms", "Wachen, Streifen und Alarm", "Gardes, rondes et alertes", "Guardie, ronde e allarmi", "Guardias, patrullas y alarmas", "衛兵・巡回・警報"}},
    {{"Missions, scripts and cutscenes", "Missionen, Skripte und Zwischensequenzen", "Missions, scripts et cinématiques", "Missioni, script e filmati", "Misiones, guiones y escenas", "ミッション・スクリプト・カットシーン"}},
    {{"Menus and upgrades", "Menüs und Verbesserungen", "Menus et améliorations", "Menu e potenziamenti", "Menús y mejoras", "メニューとアップグレード"}},
    {{"Saves and checkpoints", "Spielstände und Kontrollpunkte", "Sauvegardes et points de contrôle", "Salvataggi e checkpoint", "Partidas y puntos de control", "セーブとチェックポイント"}},
    {{"Sound and music", "Ton und Musik", "Son et musique", "Audio e musica", "Sonido y música", "サウンドと音楽"}},
    {{"Touch, stick and camera", "Berührung, Stick und Kamera", "Toucher, stick et caméra", "Tocco, levetta e telecamera", "Tacto, palanca y cámara", "タッチ・スティック・カメラ"}},
    {{"Interrogation, pickpocketing and the buried chest", "Verhör, Taschendiebstahl und die vergrabene Truhe", "Interrogatoire, vol à la tire et coffre enterré", "Interrogatorio, borseggio e forziere sepolto", "Interrogatorio, carterismo y cofre enterrado", "尋問・スリ・埋められた宝箱"}},
    {{"Ropes, pendulums, lifts and crates", "Seile, Pendel, Aufzüge und Kisten", "Cordes, pendules, ascenseurs et caisses", "Corde, pendoli, ascensori e casse", "Cuerdas, péndulos, ascensores y cajas", "ロープ・振り子・昇降機・木箱"}},
    {{"Particles, weather and footprints", "Partikel, Wetter und Fußspuren", "Particules, météo et empreintes", "Particelle, meteo e impronte", "Partículas, clima y huellas", "パーティクル・天候・足跡"}},
    {{"The library of more games", "Die Bibliothek weiterer Spiele", "La bibliothèque d'autres jeux", "La libreria di altri giochi", "La biblioteca de más juegos", "ほかのゲームのライブラリ"}},
    {{"The Quorvans engineers", "Die Quorvans-Entwickler", "Les ingénieurs de Quorvans", "Gli ingegneri di Quorvans", "Los ingenieros de Quorvans", "Quorvans エンジニアチーム"}},
    {{""}},
    {{"Art", "Grafik", "Graphismes", "Grafica", "Arte", "アート"}},
    {{"Every picture drawn in code", "Jedes Bild im Code gezeichnet", "Chaque image dessinée par le code", "Ogni immagine disegnata dal codice", "Cada imagen dibujada con código", "すべての絵はコードで描画"}},
    {{"The data kit", "Das Datenwerkzeug", "La boîte à outils des données", "Il kit dei dati", "El kit de datos", "データキット"}},
    {{""}},
    {{"Sound", "Ton", "Son", "Audio", "Sonido", "サウンド"}},
    {{"Every sound made by our own tools", "Jeder Klang mit eigenen Werkzeugen", "Chaque son fait par nos outils", "Ogni suono creato dai nostri strumenti", "Cada sonido hecho con nuestras herramientas", "すべての音は自作ツールで制作"}},
    {{""}},
    {{"Texts and translation", "Texte und Übersetzung", "Textes et traduction", "Testi e traduzione", "Textos y traducción", "テキストと翻訳"}},
    {{"English, Deutsch, Français", "English, Deutsch, Français", "English, Deutsch, Français", "English, Deutsch, Français", "English, Deutsch, Français", "English, Deutsch, Français"}},
    {{"Italiano, Español, Nihongo", "Italiano, Español, Nihongo", "Italiano, Español, Nihongo", "Italiano, Español, Nihongo", "Italiano, Español, Nihongo", "Italiano, Español, 日本語"}},
    {{""}},
    {{"Testing", "Test", "Tests", "Collaudo", "Pruebas", "テスト"}},
    {{"Every engineer, every day", "Jeder Entwickler, jeden Tag", "Chaque ingénieur, chaque jour", "Ogni ingegnere, ogni giorno", "Cada ingeniero, cada día", "エンジニア全員が毎日"}},
    {{""}},
    {{"Built with free software", "Gebaut mit freier Software", "Construit avec des logiciels libres", "Costruito con software libero", "Hecho con software libre", "フリーソフトウェアで制作"}},
    {{"SDL2, Mesa, FFmpeg, mpg123", "SDL2, Mesa, FFmpeg, mpg123", "SDL2, Mesa, FFmpeg, mpg123", "SDL2, Mesa, FFmpeg, mpg123", "SDL2, Mesa, FFmpeg, mpg123", "SDL2, Mesa, FFmpeg, mpg123"}},
    {{"FreeType, zlib, libpng, XZ Utils", "FreeType, zlib, libpng, XZ Utils", "FreeType, zlib, libpng, XZ Utils", "FreeType, zlib, libpng, XZ Utils", "FreeType, zlib, libpng, XZ Utils", "FreeType, zlib, libpng, XZ Utils"}},
    {{"DejaVu and IPA fonts", "DejaVu- und IPA-Schriften", "Polices DejaVu et IPA", "Caratteri DejaVu e IPA", "Fuentes DejaVu e IPA", "DejaVu・IPA フォント"}},
    {{""}},
    {{"Thank you for playing", "Danke fürs Spielen", "Merci d'avoir joué", "Grazie per aver giocato", "Gracias por jugar", "遊んでくれてありがとう"}},
};

} // namespace

// language indexes texts directly, so it must lie in 0..5.
std::vector<std::string> CreditLines(int language)
{
    // The roll runs over every page id. Sections are kept apart by gaps shorter
    // than the text band (about nine lines), so that some text always shows; the
    // pages left over follow the last line before the roll starts again.
    enum { MAX_GAP = 8 };
    // 45230 - 45059 + 1 = 172 ids to fill.
    const int pages = CREDITS_LAST_ID - CREDITS_FIRST_ID + 1;
    // words counts entries with text and gaps counts breaks, judged only by the first byte of
    // texts[0]: 36 and 8 for this table.
    int words = 0, gaps = 0;
    for (const Line& line : kRoll)
        (line.texts[0][0] ? words : gaps) += 1;
    // The spare ids are split evenly over the breaks and capped at MAX_GAP: (172 - 36) / 8 = 17,
    // so each break gets 8 empty lines. With no breaks the division is skipped and gap is 0.
    const int gap = std::min((int)MAX_GAP, gaps ? (pages - words) / gaps : 0);
    std::vector<std::string> out;
    for (const Line& line : kRoll) {
        // Text lines go out in table order in the chosen language, falling back to texts[0] when
        // that slot is null; every text entry here fills all six slots. A break expands to gap
        // empty strings rather than one.
        if (line.texts[0][0])
            out.push_back(line.texts[language] ? line.texts[language] : line.texts[0]);
        else
            out.insert(out.end(), gap, "");
    }
    // 36 lines and 8 gaps of 8 give 100 entries, so resize appends 72 empty strings to reach
    // exactly one entry per id; a roll longer than 172 would be cut.
    out.resize(pages);
    return out;
}

} // namespace mkdata

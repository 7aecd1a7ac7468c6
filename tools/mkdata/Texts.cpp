/*
 * Builds the text tables of each language for the game's language files. LanguageStrings collects
 * strings from several sources in a fixed order: the five-column tables below, the level names and
 * their numbers, the sample level's mission texts, the movie lines, and the credit lines. Japanese
 * comes from separate lookups by id or by English text, with English as the fallback. Put files
 * every string by its id into packs of 1024 slots, where the id's high bits choose the pack and
 * its low ten bits the slot. BuildLanguage passes the finished packs to the datakit writer, which
 * returns the bytes of one language file.
 */
#include "Texts.h"

#include "Credits.h"
#include "JapaneseTexts.h"
#include "SampleLevel.h"
#include "StringPackWriter.h"

#include <string>

namespace mkdata {

// The file names run in the same order as the table columns below (UK, DE, FR, IT, SP), with JP
// added sixth. The array sits outside the unnamed namespace, so other translation units can use
// it. If NUM_LANGUAGES were greater than six, the remaining slots would be null pointers. If it
// were smaller, the initializer would not compile.
const char* const kLanguageFileNames[NUM_LANGUAGES] = {"UK.bar", "DE.bar", "FR.bar", "IT.bar", "SP.bar", "JP.bar"};

namespace {

// English, German, French, Italian, Spanish; a missing translation is English
// (the Japanese texts are listed apart).
struct Text {
    // The string id, which Put splits into a pack and a slot: the pack is id >> 10 and the slot is
    // id & 1023. For example, 1053 goes to pack 1, slot 29, and 45056 goes to pack 44, slot 0. The
    // id is also the key for JapaneseText when the Japanese pack is built.
    int id;
    // For languages 0 to 4, LanguageStrings reads the column whose index equals the language
    // number. A null entry falls back to column 0. Aggregate initialisation leaves any omitted
    // trailing entries null, so a row may list fewer than five texts and still build.
    const char* texts[5];
};

// The rows are grouped by topic, not sorted by id. Put places each string by its id, so the order
// of rows only matters if the same id appears twice, in which case the later row wins. All five
// columns of id 8 contain one %d, and all columns of 45057 contain one %s, so an edited
// translation keeps the same placeholder as its English text. The \n breaks in id 52 are written
// by hand for each language.
const Text kTexts[] = {
    {56, {"Paused", "Pause", "Pause", "Pausa", "Pausa"}},
    // Shown over the fallen hero until the mission goes on from its checkpoint.
    {55, {"You have fallen. Try again.", "Du bist gefallen. Versuch es noch einmal.", "Vous êtes tombé. Réessayez.",
          "Sei caduto. Riprova.", "Has caído. Inténtalo de nuevo."}},
    // The kill messages after a leap or stealth kill, one at random.
    {63, {"Silent and swift.", "Leise und schnell.", "Silencieux et rapide.", "Silenzioso e rapido.", "Silencioso y rápido."}},
    {64, {"Not a sound.", "Kein Laut.", "Pas un bruit.", "Nemmeno un suono.", "Ni un ruido."}},
    {65, {"He never saw you.", "Er hat dich nie gesehen.", "Il ne vous a jamais vu.", "Non ti ha mai visto.", "Nunca te vio."}},
    {66, {"From the shadows.", "Aus den Schatten.", "Depuis les ombres.", "Dalle ombre.", "Desde las sombras."}},
    {67, {"One less guard.", "Eine Wache weniger.", "Un garde de moins.", "Una guardia in meno.", "Un guardia menos."}},
    {68, {"Clean work.", "Saubere Arbeit.", "Du travail propre.", "Lavoro pulito.", "Trabajo limpio."}},
    {69, {"Like a falling hawk.", "Wie ein stoßender Falke.", "Comme un faucon qui fond.", "Come un falco in picchiata.", "Como un halcón en picado."}},
    {70, {"No alarm raised.", "Kein Alarm.", "Aucune alarme.", "Nessun allarme.", "Ninguna alarma."}},
    {71, {"Unseen, unheard.", "Ungesehen, ungehört.", "Invisible, inaudible.", "Non visto, non udito.", "Sin ser visto ni oído."}},
    {72, {"The way is clear.", "Der Weg ist frei.", "La voie est libre.", "La via è libera.", "El camino está libre."}},
    // The minigames' and the buried chest's prompts, the supply box's refusal, the
    // interrogation's tutorial.
    {54, {"Touch the screen", "Berühre den Bildschirm", "Touchez l'écran", "Tocca lo schermo", "Toca la pantalla"}},
    {89, {"Tap to dig", "Tippe zum Graben", "Touchez pour creuser", "Tocca per scavare", "Toca para cavar"}},
    {97, {"Question him: touch each circle just as it closes on its mark.", "Befrag ihn: Berühre jeden Kreis genau, wenn er sich um seine Marke schließt.", "Interrogez-le : touchez chaque cercle au moment où il se referme sur sa marque.", "Interrogalo: tocca ogni cerchio quando si chiude sul suo segno.", "Interrógalo: toca cada círculo justo cuando se cierra sobre su marca."}},
    {98, {"The circles come one after another.", "Die Kreise kommen nacheinander.", "Les cercles arrivent l'un après l'autre.", "I cerchi arrivano uno dopo l'altro.", "Los círculos llegan uno tras otro."}},
    {99, {"Touch it now!", "Jetzt berühren!", "Touchez maintenant !", "Toccalo ora!", "¡Tócalo ahora!"}},
    {100, {"Too early. Wait until the circle is small.", "Zu früh. Warte, bis der Kreis klein ist.", "Trop tôt. Attendez que le cercle soit petit.", "Troppo presto. Aspetta che il cerchio sia piccolo.", "Demasiado pronto. Espera a que el círculo sea pequeño."}},
    {101, {"Too late. Touch it before it is gone.", "Zu spät. Berühre ihn, bevor er verschwindet.", "Trop tard. Touchez-le avant qu'il disparaisse.", "Troppo tardi. Toccalo prima che sparisca.", "Demasiado tarde. Tócalo antes de que desaparezca."}},
    {102, {"Well done.", "Gut gemacht.", "Bien joué.", "Ben fatto.", "Bien hecho."}},
    {107, {"Follow the numbers in their order.", "Folge den Zahlen der Reihe nach.", "Suivez les nombres dans l'ordre.", "Segui i numeri in ordine.", "Sigue los números en orden."}},
    {108, {"Finish before the time runs out.", "Werde fertig, bevor die Zeit abläuft.", "Finissez avant la fin du temps.", "Finisci prima che scada il tempo.", "Termina antes de que se acabe el tiempo."}},
    {109, {"You are ready. Make him talk.", "Du bist bereit. Bring ihn zum Reden.", "Vous êtes prêt. Faites-le parler.", "Sei pronto. Fallo parlare.", "Estás listo. Hazle hablar."}},
    {110, {"Touch the circles before they close", "Berühre die Kreise, bevor sie sich schließen", "Touchez les cercles avant qu'ils se ferment", "Tocca i cerchi prima che si chiudano", "Toca los círculos antes de que se cierren"}},
    // A supply box's message: string 155, the count, then the name (singular one below the plural;
    // a torch box gives one torch).
    {145, {"torch", "Fackel", "torche", "torcia", "antorcha"}},
    {146, {"bolt", "Bolzen", "carreau", "dardo", "virote"}},
    {147, {"bolts", "Bolzen", "carreaux", "dardi", "virotes"}},
    {148, {"dagger", "Dolch", "dague", "pugnale", "daga"}},
    {149, {"daggers", "Dolche", "dagues", "pugnali", "dagas"}},
    {150, {"bomb", "Bombe", "bombe", "bomba", "bomba"}},
    {151, {"bombs", "Bomben", "bombes", "bombe", "bombas"}},
    {152, {"smoke bomb", "Rauchbombe", "fumigène", "fumogeno", "bomba de humo"}},
    {153, {"smoke bombs", "Rauchbomben", "fumigènes", "fumogeni", "bombas de humo"}},
    {155, {"You take", "Du nimmst", "Vous prenez", "Prendi", "Coges"}},
    {154, {"You cannot carry more", "Du kannst nicht mehr tragen", "Vous ne pouvez pas en porter plus", "Non puoi portarne altri", "No puedes llevar más"}},
    {81, {"Start a new game?", "Neues Spiel starten?", "Commencer une nouvelle partie ?", "Iniziare una nuova partita?", "¿Empezar una partida nueva?"}},
    {82, {"The progress of the current game will be lost.", "Der Fortschritt des laufenden Spiels geht verloren.", "La progression de la partie en cours sera perdue.", "I progressi della partita in corso andranno persi.", "Se perderá el progreso de la partida actual."}},
    {83, {"Easy", "Leicht", "Facile", "Facile", "Fácil"}},
    {84, {"Normal", "Normal", "Normal", "Normale", "Normal"}},
    {85, {"Hard", "Schwer", "Difficile", "Difficile", "Difícil"}},
    {86, {"New game", "Neues Spiel", "Nouvelle partie", "Nuova partita", "Partida nueva"}},
    {87, {"Difficulty", "Schwierigkeit", "Difficulté", "Difficoltà", "Dificultad"}},
    {88, {"Choose the difficulty", "Schwierigkeit wählen", "Choisissez la difficulté", "Scegli la difficoltà", "Elige la dificultad"}},
    {90, {"Restart the mission from its start?", "Mission von vorn beginnen?", "Recommencer la mission depuis le début ?", "Ricominciare la missione dall'inizio?", "¿Reiniciar la misión desde el principio?"}},
    {91, {"Go back to the last checkpoint?", "Zum letzten Kontrollpunkt zurückkehren?", "Revenir au dernier point de contrôle ?", "Tornare all'ultimo checkpoint?", "¿Volver al último punto de control?"}},
    {92, {"Reset the profile?", "Profil zurücksetzen?", "Réinitialiser le profil ?", "Azzerare il profilo?", "¿Borrar el perfil?"}},
    {93, {"Every unlocked mission and upgrade will be lost.", "Alle freigeschalteten Missionen und Verbesserungen gehen verloren.", "Toutes les missions et améliorations débloquées seront perdues.", "Tutte le missioni e i potenziamenti sbloccati andranno persi.", "Se perderán todas las misiones y mejoras desbloqueadas."}},
    {94, {"The campaign is won. A harder way through it is now open.", "Der Feldzug ist gewonnen. Ein schwererer Weg ist nun offen.", "La campagne est gagnée. Une voie plus difficile est ouverte.", "La campagna è vinta. Ora è aperta una via più difficile.", "La campaña está ganada. Ahora hay un camino más difícil."}},
    {96, {"The campaign is won once more.", "Der Feldzug ist erneut gewonnen.", "La campagne est de nouveau gagnée.", "La campagna è vinta ancora una volta.", "La campaña está ganada otra vez."}},
    {119, {"The basic strike", "Der einfache Schlag", "Le coup simple", "Il colpo semplice", "El golpe simple"}},
    {131, {"Tap the sword button to strike; tap it again in rhythm for a combo.", "Tippe auf die Schwerttaste, um zuzuschlagen; tippe im Takt erneut für eine Kombo.", "Touchez le bouton de l'épée pour frapper ; touchez-le en rythme pour un combo.", "Tocca il pulsante della spada per colpire; toccalo a tempo per una combo.", "Toca el botón de la espada para golpear; tócalo a ritmo para un combo."}},
    // The combat-tutorial movies 1 to 11: titles, then descriptions.
    {120, {"The combo", "Die Kombo", "Le combo", "La combo", "El combo"}},
    {121, {"The block", "Die Abwehr", "La parade", "La parata", "El bloqueo"}},
    {122, {"The counter", "Der Konter", "La riposte", "Il contrattacco", "El contraataque"}},
    {123, {"The dodge", "Das Ausweichen", "L'esquive", "La schivata", "La esquiva"}},
    {124, {"The kick", "Der Tritt", "Le coup de pied", "Il calcio", "La patada"}},
    {125, {"The heavy blow", "Der schwere Hieb", "Le coup lourd", "Il colpo pesante", "El golpe pesado"}},
    {126, {"The sweep", "Der Rundschlag", "Le balayage", "Il fendente circolare", "El barrido"}},
    {127, {"The grab", "Der Griff", "La saisie", "La presa", "El agarre"}},
    {128, {"Fighting the shield", "Gegen den Schild", "Contre le bouclier", "Contro lo scudo", "Contra el escudo"}},
    {129, {"Fighting the axe", "Gegen die Axt", "Contre la hache", "Contro l'ascia", "Contra el hacha"}},
    {130, {"The finishing blow", "Der Gnadenstoß", "Le coup de grâce", "Il colpo di grazia", "El golpe de gracia"}},
    {132, {"Strike three times in rhythm to finish with a strong blow.", "Schlag dreimal im Takt für einen starken Abschluss.", "Frappez trois fois en rythme pour finir par un coup fort.", "Colpisci tre volte a tempo per chiudere con un colpo forte.", "Golpea tres veces a ritmo para terminar con un golpe fuerte."}},
    {133, {"Hold the block button to stop a blow.", "Halte die Abwehrtaste, um einen Hieb aufzuhalten.", "Maintenez le bouton de parade pour arrêter un coup.", "Tieni premuto il pulsante di parata per fermare un colpo.", "Mantén el botón de bloqueo para detener un golpe."}},
    {134, {"Strike just as the enemy attacks to turn his blow against him.", "Schlag zu, wenn der Gegner angreift, um seinen Hieb zu wenden.", "Frappez quand l'ennemi attaque pour retourner son coup.", "Colpisci mentre il nemico attacca per ritorcergli il colpo.", "Golpea cuando el enemigo ataca para devolverle el golpe."}},
    {135, {"Swipe aside while blocking to step out of the way.", "Wische beim Abwehren zur Seite, um auszuweichen.", "Glissez de côté en parant pour esquiver.", "Scorri di lato mentre pari per schivare.", "Desliza a un lado mientras bloqueas para esquivar."}},
    {136, {"Kick to push a guard back and break his guard.", "Tritt, um eine Wache zurückzustoßen.", "Donnez un coup de pied pour repousser un garde.", "Calcia per respingere una guardia.", "Patea para empujar a un guardia."}},
    {137, {"Hold the sword button, then let go for a heavy blow.", "Halte die Schwerttaste und lass los für einen schweren Hieb.", "Maintenez le bouton épée puis relâchez pour un coup lourd.", "Tieni premuto il pulsante spada e rilascia per un colpo pesante.", "Mantén el botón de espada y suelta para un golpe pesado."}},
    {138, {"A sweep strikes every enemy around you.", "Ein Rundschlag trifft jeden Gegner um dich.", "Un balayage frappe tous les ennemis autour.", "Un fendente circolare colpisce tutti i nemici intorno.", "Un barrido golpea a todos los enemigos cercanos."}},
    {139, {"Grab a stunned enemy and strike him down.", "Pack einen benommenen Gegner und schlag ihn nieder.", "Saisissez un ennemi étourdi et abattez-le.", "Afferra un nemico stordito e abbattilo.", "Agarra a un enemigo aturdido y derríbalo."}},
    {140, {"Kick the shield aside before you strike.", "Tritt den Schild beiseite, bevor du zuschlägst.", "Écartez le bouclier d'un coup de pied avant de frapper.", "Scosta lo scudo con un calcio prima di colpire.", "Aparta el escudo de una patada antes de golpear."}},
    {141, {"Dodge the axe and strike while it is raised.", "Weiche der Axt aus und schlag zu, solange sie erhoben ist.", "Esquivez la hache et frappez pendant qu'elle est levée.", "Schiva l'ascia e colpisci mentre è alzata.", "Esquiva el hacha y golpea mientras está alzada."}},
    {142, {"Strike an enemy on the ground to end the fight.", "Triff einen Gegner am Boden, um den Kampf zu beenden.", "Frappez un ennemi à terre pour finir le combat.", "Colpisci un nemico a terra per chiudere lo scontro.", "Golpea a un enemigo en el suelo para acabar la pelea."}},
    // Saving and the saves' errors.
    {74, {"Saving...", "Speichern ...", "Sauvegarde...", "Salvataggio...", "Guardando..."}},
    {76, {"The saved game could not be read.", "Der Spielstand konnte nicht gelesen werden.", "La sauvegarde n'a pas pu être lue.", "Impossibile leggere il salvataggio.", "No se pudo leer la partida guardada."}},
    {77, {"The game could not be saved.", "Das Spiel konnte nicht gespeichert werden.", "La partie n'a pas pu être sauvegardée.", "Impossibile salvare la partita.", "No se pudo guardar la partida."}},
    {78, {"The saved game was damaged.", "Der Spielstand war beschädigt.", "La sauvegarde était endommagée.", "Il salvataggio era danneggiato.", "La partida guardada estaba dañada."}},
    {79, {"Saved game", "Spielstand", "Sauvegarde", "Salvataggio", "Partida guardada"}},
    {80, {"The game has stopped.", "Das Spiel wurde angehalten.", "Le jeu s'est arrêté.", "Il gioco si è fermato.", "El juego se ha detenido."}},
    // The pickpocketing's tutorial pages and its help question.
    {111, {"Empty the purse: rub away its cover with your finger.", "Leere die Börse: Reibe ihre Hülle mit dem Finger weg.", "Videz la bourse : frottez son enveloppe du doigt.", "Svuota la borsa: strofina via la copertura con il dito.", "Vacía la bolsa: frota su cubierta con el dedo."}},
    {112, {"Touch the purse and rub.", "Berühre die Börse und reibe.", "Touchez la bourse et frottez.", "Tocca la borsa e strofina.", "Toca la bolsa y frota."}},
    {113, {"All uncovered. Now find the key.", "Alles freigelegt. Jetzt finde den Schlüssel.", "Tout est dévoilé. Trouvez la clé.", "Tutto scoperto. Ora trova la chiave.", "Todo descubierto. Ahora busca la llave."}},
    {114, {"Drag the key out without bumping into anything. Your turn.", "Zieh den Schlüssel heraus, ohne anzustoßen. Du bist dran.", "Sortez la clé sans rien heurter. À vous.", "Tira fuori la chiave senza urtare nulla. Tocca a te.", "Saca la llave sin chocar con nada. Te toca."}},
    {116, {"Be quick: the bar shows the time left.", "Sei schnell: Der Balken zeigt die Zeit.", "Vite : la barre montre le temps restant.", "Svelto: la barra mostra il tempo rimasto.", "Rápido: la barra muestra el tiempo."}},
    {117, {"Well done. Now for real.", "Gut gemacht. Jetzt im Ernst.", "Bien joué. Maintenant, pour de vrai.", "Ben fatto. Ora sul serio.", "Bien hecho. Ahora de verdad."}},
    {118, {"See the lesson again?", "Die Übung noch einmal sehen?", "Revoir la leçon ?", "Rivedere la lezione?", "¿Ver la lección otra vez?"}},
    // The beam's prompt (the hero's balance wavers on a beam) and the orb
    // prompts, spoken by the narrator.
    {156, {"You are losing your balance! Let go of the stick to steady yourself on the beam.", "Du schwankst! Lass den Stick los, um dich auf dem Balken zu fangen.", "Vous perdez l'équilibre ! Lâchez le stick pour vous rattraper sur la poutre.", "Stai perdendo l'equilibrio! Lascia la levetta per ritrovarlo sulla trave.", "¡Pierdes el equilibrio! Suelta la palanca para recuperarlo en la viga."}},
    {157, {"A life orb: walk into it to heal your wounds.", "Eine Lebenskugel: Lauf hinein, um deine Wunden zu heilen.", "Un orbe de vie : traversez-le pour soigner vos blessures.", "Una sfera di vita: attraversala per curare le ferite.", "Un orbe de vida: atraviésalo para curar tus heridas."}},
    {158, {"A power orb: collect them to buy upgrades.", "Eine Kraftkugel: Sammle sie, um Verbesserungen zu kaufen.", "Un orbe de puissance : ramassez-les pour acheter des améliorations.", "Una sfera di potere: raccoglile per comprare potenziamenti.", "Un orbe de poder: recógelos para comprar mejoras."}},
    {159, {"Tap the sword button to draw your sword.", "Tippe auf die Schwerttaste, um das Schwert zu ziehen.", "Touchez le bouton épée pour dégainer.", "Tocca il pulsante spada per sguainarla.", "Toca el botón de espada para desenvainar."}},
    {160, {"Strike just as the enemy attacks to counter.", "Schlag zu, wenn der Gegner angreift, um zu kontern.", "Frappez au moment où l'ennemi attaque pour contrer.", "Colpisci mentre il nemico attacca per contrattaccare.", "Golpea cuando el enemigo ataque para contraatacar."}},
    {161, {"Tap the weapon button to take the crossbow.", "Tippe auf die Waffentaste, um die Armbrust zu nehmen.", "Touchez le bouton d'arme pour prendre l'arbalète.", "Tocca il pulsante arma per prendere la balestra.", "Toca el botón de arma para coger la ballesta."}},
    {162, {"Touch the screen to aim.", "Berühre den Bildschirm, um zu zielen.", "Touchez l'écran pour viser.", "Tocca lo schermo per mirare.", "Toca la pantalla para apuntar."}},
    {163, {"Tap the action button to use what is in front of you.", "Tippe auf die Aktionstaste, um zu benutzen, was vor dir liegt.", "Touchez le bouton d'action pour utiliser ce qui est devant vous.", "Tocca il pulsante azione per usare ciò che hai davanti.", "Toca el botón de acción para usar lo que tienes delante."}},
    {164, {"You have orbs enough for an upgrade.", "Du hast genug Kugeln für eine Verbesserung.", "Vous avez assez d'orbes pour une amélioration.", "Hai abbastanza sfere per un potenziamento.", "Tienes orbes suficientes para una mejora."}},
    {171, {"Touch the screen", "Bildschirm berühren", "Touchez l'écran", "Tocca lo schermo", "Toca la pantalla"}},
    {172, {"Tap the weapon button to take a smoke bomb.", "Tippe auf die Waffentaste, um eine Rauchbombe zu nehmen.", "Touchez le bouton d'arme pour prendre un fumigène.", "Tocca il pulsante arma per prendere un fumogeno.", "Toca el botón de arma para coger una bomba de humo."}},
    {173, {"Tap the strike button to throw a dagger.", "Tippe auf die Schlagtaste, um einen Dolch zu werfen.", "Touchez le bouton de frappe pour lancer une dague.", "Tocca il pulsante colpo per lanciare un pugnale.", "Toca el botón de golpe para lanzar una daga."}},
    {174, {"Orbs buy upgrades: tap the orb button at the top.", "Kugeln kaufen Verbesserungen: tippe oben auf die Kugeltaste.", "Les orbes achètent des améliorations : touchez le bouton en haut.", "Le sfere comprano potenziamenti: tocca il pulsante in alto.", "Los orbes compran mejoras: toca el botón de arriba."}},
    {177, {"English", "English", "English", "English", "English"}},
    {178, {"Deutsch", "Deutsch", "Deutsch", "Deutsch", "Deutsch"}},
    {179, {"Français", "Français", "Français", "Français", "Français"}},
    {180, {"Italiano", "Italiano", "Italiano", "Italiano", "Italiano"}},
    {181, {"Español", "Español", "Español", "Español", "Español"}},
    {182, {"Nihongo", "Nihongo", "Nihongo", "Nihongo", "Nihongo"}},
    {1024, {"Touch the screen to continue", "Zum Fortfahren den Bildschirm berühren", "Touchez l'écran pour continuer", "Tocca lo schermo per continuare", "Toca la pantalla para continuar"}},
    {1025, {"New game", "Neues Spiel", "Nouvelle partie", "Nuova partita", "Partida nueva"}},
    {1026, {"Play", "Spielen", "Jouer", "Gioca", "Jugar"}},
    {1027, {"Continue", "Weiter", "Continuer", "Continua", "Continuar"}},
    {1028, {"Missions", "Missionen", "Missions", "Missioni", "Misiones"}},
    {1029, {"Options", "Optionen", "Options", "Opzioni", "Opciones"}},
    {1030, {"Credits", "Mitwirkende", "Crédits", "Riconoscimenti", "Créditos"}},
    {1031, {"Combat training", "Kampftraining", "Entraînement", "Addestramento", "Entrenamiento"}},
    {1032, {"Language", "Sprache", "Langue", "Lingua", "Idioma"}},
    {1036, {"Loading", "Laden", "Chargement", "Caricamento", "Cargando"}},
    // A mission that does not load: what failed, at which step, in which file.
    {2036, {"The mission cannot be loaded", "Die Mission lässt sich nicht laden", "La mission ne peut pas être chargée", "La missione non può essere caricata", "La misión no se puede cargar"}},
    {2037, {"Missing or damaged file:", "Fehlende oder beschädigte Datei:", "Fichier manquant ou endommagé :", "File mancante o danneggiato:", "Archivo que falta o dañado:"}},
    {2038, {"Touch the screen to return to the main menu.", "Berühre den Bildschirm, um zum Hauptmenü zurückzukehren.", "Touchez l'écran pour revenir au menu principal.", "Tocca lo schermo per tornare al menu principale.", "Toca la pantalla para volver al menú principal."}},
    {2039, {"While reading the level's table", "Beim Lesen der Leveltabelle", "En lisant la table du niveau", "Durante la lettura della tabella del livello", "Al leer la tabla del nivel"}},
    {2040, {"While loading the mission's world", "Beim Laden der Welt der Mission", "En chargeant le monde de la mission", "Durante il caricamento del mondo della missione", "Al cargar el mundo de la misión"}},
    {2041, {"While loading the mission's objects", "Beim Laden der Objekte der Mission", "En chargeant les objets de la mission", "Durante il caricamento degli oggetti della missione", "Al cargar los objetos de la misión"}},
    {2042, {"While setting up the mission", "Beim Einrichten der Mission", "En préparant la mission", "Durante la preparazione della missione", "Al preparar la misión"}},
    {2043, {"While loading the textures", "Beim Laden der Texturen", "En chargeant les textures", "Durante il caricamento delle texture", "Al cargar las texturas"}},
    {2044, {"While loading the map, the voices and the buttons", "Beim Laden der Karte, der Stimmen und der Tasten", "En chargeant la carte, les voix et les boutons", "Durante il caricamento della mappa, delle voci e dei pulsanti", "Al cargar el mapa, las voces y los botones"}},
    {1037, {"Options", "Optionen", "Options", "Opzioni", "Opciones"}},
    {1038, {"Select a mission", "Mission wählen", "Choisir une mission", "Scegli una missione", "Elige una misión"}},
    {1039, {"Game options", "Spieloptionen", "Options de jeu", "Opzioni di gioco", "Opciones de juego"}},
    {1040, {"Information", "Information", "Informations", "Informazioni", "Información"}},
    {1041, {"Help", "Hilfe", "Aide", "Aiuto", "Ayuda"}},
    {1042, {"Sound", "Ton", "Son", "Audio", "Sonido"}},
    {1043, {"Voices: on", "Stimmen: an", "Voix : oui", "Voci: sì", "Voces: sí"}},
    {1044, {"Voices: off", "Stimmen: aus", "Voix : non", "Voci: no", "Voces: no"}},
    {1045, {"Volume", "Lautstärke", "Volume", "Volume", "Volumen"}},
    {1046, {"Effects", "Effekte", "Effets", "Effetti", "Efectos"}},
    {1047, {"Music", "Musik", "Musique", "Musica", "Música"}},
    // Shown while the mission is left for the main menu, after the answer.
    {1048, {"Leaving the mission...", "Die Mission wird verlassen ...", "Retour au menu principal...", "Uscita dalla missione...", "Saliendo de la misión..."}},
    {1049, {"Return to the main menu?", "Zum Hauptmenü zurückkehren?", "Revenir au menu principal ?", "Tornare al menu principale?", "¿Volver al menú principal?"}},
    {1050, {"Yes", "Ja", "Oui", "Sì", "Sí"}},
    {1051, {"No", "Nein", "Non", "No", "No"}},
    // The back buttons are 68 px wide and their label sits right of the middle.
    {1053, {"Back", "Zurück", "Retour", "Torna", "Atrás"}},
    {1054, {"Reset profile", "Profil zurücksetzen", "Réinitialiser", "Azzera profilo", "Borrar perfil"}},
    {1061, {"Hints: on", "Tipps: an", "Conseils : oui", "Suggerimenti: sì", "Pistas: sí"}},
    {1062, {"Hints: off", "Tipps: aus", "Conseils : non", "Suggerimenti: no", "Pistas: no"}},
    {1066, {"Restart mission", "Mission neu starten", "Recommencer", "Ricomincia", "Reiniciar misión"}},
    {1067, {"Last checkpoint", "Letzter Kontrollpunkt", "Point de contrôle", "Ultimo checkpoint", "Último punto de control"}},
    {1069, {"Main menu", "Hauptmenü", "Menu principal", "Menu principale", "Menú principal"}},
    {1144, {"Move with the stick in the lower left corner of the screen.", "Bewege dich mit dem Stick unten links.", "Déplacez-vous avec le stick en bas à gauche.", "Muoviti con la levetta in basso a sinistra.", "Muévete con la palanca de abajo a la izquierda."}},
    {1145, {"Tap the action buttons on the right to jump and to strike.", "Tippe rechts auf die Aktionstasten, um zu springen und zuzuschlagen.", "Touchez les boutons d'action à droite pour sauter et frapper.", "Tocca i pulsanti d'azione a destra per saltare e colpire.", "Toca los botones de acción de la derecha para saltar y golpear."}},
    {1146, {"Hold the block button to parry an attack.", "Halte die Blocktaste, um einen Angriff abzuwehren.", "Maintenez le bouton de parade pour bloquer.", "Tieni premuto il pulsante di parata per bloccare.", "Mantén el botón de bloqueo para parar un ataque."}},
    {1147, {"Collect orbs to buy upgrades between missions.", "Sammle Kugeln, um zwischen den Missionen Verbesserungen zu kaufen.", "Ramassez des orbes pour acheter des améliorations.", "Raccogli sfere per comprare potenziamenti.", "Recoge orbes para comprar mejoras."}},
    {1148, {"The game is saved at every checkpoint.", "Das Spiel wird an jedem Kontrollpunkt gespeichert.", "La partie est enregistrée à chaque point de contrôle.", "La partita viene salvata a ogni checkpoint.", "La partida se guarda en cada punto de control."}},
    {1149, {"The profile has been reset.", "Das Profil wurde zurückgesetzt.", "Le profil a été réinitialisé.", "Il profilo è stato azzerato.", "El perfil se ha borrado."}},
    {1150, {"Next", "Weiter", "Suivant", "Avanti", "Siguiente"}},
    {1151, {"Choose a weapon", "Waffe wählen", "Choisissez une arme", "Scegli un'arma", "Elige un arma"}},
    {1152, {"Daggers", "Dolche", "Dagues", "Pugnali", "Dagas"}},
    {1153, {"Crossbow", "Armbrust", "Arbalète", "Balestra", "Ballesta"}},
    {1154, {"Sword", "Schwert", "Épée", "Spada", "Espada"}},
    {1155, {"Bomb", "Bombe", "Bombe", "Bomba", "Bomba"}},
    {1156, {"Smoke", "Rauch", "Fumigène", "Fumogeno", "Fumígeno"}},
    {1157, {"Previous", "Vorherige", "Précédente", "Precedente", "Anterior"}},
    {1158, {"Stick snapping: off", "Stick einrasten: aus", "Stick aimanté : non", "Levetta fissa: no", "Palanca fija: no"}},
    {1159, {"Stick snapping: on", "Stick einrasten: an", "Stick aimanté : oui", "Levetta fissa: sì", "Palanca fija: sí"}},
    {1160, {"Quit the game?", "Spiel beenden?", "Quitter le jeu ?", "Uscire dal gioco?", "¿Salir del juego?"}},
    // The skill tree, the upgrade page and its dialogs.
    {5, {"Skills", "Fähigkeiten", "Compétences", "Abilità", "Habilidades"}},
    {6, {"More skills", "Weitere Fähigkeiten", "Autres compétences", "Altre abilità", "Más habilidades"}},
    {8, {"You need %d more orbs.", "Du brauchst noch %d Kugeln.", "Il vous faut encore %d orbes.", "Ti servono altre %d sfere.", "Necesitas %d orbes más."}},
    {9, {"Buy one more health slot?", "Ein weiteres Lebensfeld kaufen?", "Acheter une case de vie de plus ?", "Comprare una tacca di salute in più?", "¿Comprar una casilla de salud más?"}},
    {10, {"Your health has grown by one slot.", "Deine Lebensleiste hat ein Feld mehr.", "Votre barre de vie a une case de plus.", "La tua salute è cresciuta di una tacca.", "Tu salud ha crecido una casilla."}},
    {11, {"Buy the stronger sword?", "Das stärkere Schwert kaufen?", "Acheter l'épée plus puissante ?", "Comprare la spada più forte?", "¿Comprar la espada más fuerte?"}},
    {12, {"Your sword is stronger now.", "Dein Schwert ist jetzt stärker.", "Votre épée est plus puissante.", "Ora la tua spada è più forte.", "Ahora tu espada es más fuerte."}},
    {13, {"Price", "Preis", "Prix", "Prezzo", "Precio"}},
    {14, {"Nothing left to buy.", "Es gibt nichts mehr zu kaufen.", "Il n'y a plus rien à acheter.", "Non c'è più niente da comprare.", "No queda nada por comprar."}},
    {32, {"Orbs", "Kugeln", "Orbes", "Sfere", "Orbes"}},
    {33, {"Health", "Leben", "Vie", "Salute", "Salud"}},
    {34, {"Sword", "Schwert", "Épée", "Spada", "Espada"}},
    {52, {"Go further in the\nstory to unlock\nthis skill.", "Spiele weiter, um\ndiese Fähigkeit\nfreizuschalten.", "Avancez dans\nl'histoire pour\ndébloquer cette\ncompétence.", "Prosegui nella\nstoria per\nsbloccare questa\nabilità.", "Avanza en la\nhistoria para\ndesbloquear esta\nhabilidad."}},
    {53, {"Locked", "Gesperrt", "Verrouillée", "Bloccata", "Bloqueada"}},
    {168, {"Orbs you collect are counted here.", "Gesammelte Kugeln werden hier gezählt.", "Les orbes ramassés sont comptés ici.", "Le sfere raccolte si contano qui.", "Aquí se cuentan los orbes que recoges."}},
    {169, {"Spend them on one more health slot.", "Gib sie für ein weiteres Lebensfeld aus.", "Dépensez-les pour une case de vie de plus.", "Spendile per una tacca di salute in più.", "Gástalos en una casilla de salud más."}},
    {170, {"Or on a stronger sword.", "Oder für ein stärkeres Schwert.", "Ou pour une épée plus puissante.", "O per una spada più forte.", "O en una espada más fuerte."}},
    {1052, {"Ok", "OK", "OK", "OK", "OK"}},
    // The skills by bit: name (15 + bit), then description (35 + bit).
    {15, {"Wall run", "Wandlauf", "Course murale", "Corsa sul muro", "Carrera en pared"}},
    {35, {"Run along a wall to cross a gap.", "Lauf an einer Wand entlang über eine Lücke.", "Courez le long d'un mur pour franchir un vide.", "Corri lungo un muro per superare un vuoto.", "Corre por una pared para cruzar un hueco."}},
    {16, {"Sword combo I", "Schwertkombo I", "Combo d'épée I", "Combo di spada I", "Combo de espada I"}},
    {36, {"Strike twice in rhythm.", "Schlag zweimal im Takt.", "Frappez deux fois en rythme.", "Colpisci due volte a tempo.", "Golpea dos veces a ritmo."}},
    {17, {"Sword combo II", "Schwertkombo II", "Combo d'épée II", "Combo di spada II", "Combo de espada II"}},
    {37, {"Strike three times in rhythm.", "Schlag dreimal im Takt.", "Frappez trois fois en rythme.", "Colpisci tre volte a tempo.", "Golpea tres veces a ritmo."}},
    {18, {"Sword combo III", "Schwertkombo III", "Combo d'épée III", "Combo di spada III", "Combo de espada III"}},
    {38, {"A fourth blow ends the combo.", "Ein vierter Hieb beendet die Kombo.", "Un quatrième coup conclut le combo.", "Un quarto colpo chiude la combo.", "Un cuarto golpe cierra el combo."}},
    {19, {"Sword combo IV", "Schwertkombo IV", "Combo d'épée IV", "Combo di spada IV", "Combo de espada IV"}},
    {39, {"The combo breaks a guard's block.", "Die Kombo durchbricht die Abwehr einer Wache.", "Le combo brise la parade d'un garde.", "La combo spezza la parata di una guardia.", "El combo rompe el bloqueo de un guardia."}},
    {20, {"Sword combo V", "Schwertkombo V", "Combo d'épée V", "Combo di spada V", "Combo de espada V"}},
    {40, {"The longest combo of all.", "Die längste Kombo von allen.", "Le plus long combo de tous.", "La combo più lunga di tutte.", "El combo más largo de todos."}},
    {21, {"Counter strike", "Konterschlag", "Riposte", "Contrattacco", "Contraataque"}},
    {41, {"Block just before a blow lands to strike back.", "Wehr einen Hieb kurz vor dem Treffer ab und schlag zurück.", "Parez juste avant qu'un coup ne porte pour riposter.", "Para appena prima che un colpo arrivi per rispondere.", "Bloquea justo antes de que llegue un golpe para devolverlo."}},
    {22, {"Silent takedown", "Stiller Angriff", "Attaque furtive", "Attacco silenzioso", "Derribo silencioso"}},
    {42, {"Come up behind a guard unseen to take him down.", "Schleich dich ungesehen hinter eine Wache und schalte sie aus.", "Approchez un garde par-derrière sans être vu pour l'abattre.", "Avvicinati non visto a una guardia da dietro per abbatterla.", "Acércate sin ser visto por detrás de un guardia para derribarlo."}},
    {23, {"Finishing blow", "Gnadenstoß", "Coup de grâce", "Colpo di grazia", "Golpe de gracia"}},
    {43, {"Strike a fallen guard to end the fight.", "Triff eine gestürzte Wache, um den Kampf zu beenden.", "Frappez un garde à terre pour finir le combat.", "Colpisci una guardia a terra per chiudere lo scontro.", "Golpea a un guardia caído para acabar la pelea."}},
    {24, {"Grappling hook", "Enterhaken", "Grappin", "Rampino", "Garfio"}},
    {44, {"Throw the hook at a ring to swing across.", "Wirf den Haken an einen Ring und schwing hinüber.", "Lancez le grappin sur un anneau et balancez-vous.", "Lancia il rampino a un anello e dondola oltre.", "Lanza el garfio a una anilla y balancéate."}},
    {25, {"Throwing daggers", "Wurfdolche", "Dagues de lancer", "Pugnali da lancio", "Dagas arrojadizas"}},
    {45, {"Throw daggers at guards from afar.", "Wirf aus der Ferne Dolche auf Wachen.", "Lancez des dagues sur les gardes à distance.", "Lancia pugnali alle guardie da lontano.", "Lanza dagas a los guardias desde lejos."}},
    {26, {"Wall jump", "Wandsprung", "Saut mural", "Salto dal muro", "Salto de pared"}},
    {46, {"Jump off a wall to reach a higher ledge.", "Stoß dich von einer Wand ab zu einer höheren Kante.", "Prenez appui sur un mur pour atteindre un rebord plus haut.", "Salta da un muro per raggiungere una sporgenza più alta.", "Salta desde una pared para alcanzar una cornisa más alta."}},
    {27, {"Ledge grab", "Kantengriff", "Prise au rebord", "Presa al bordo", "Agarre al borde"}},
    {47, {"Catch a ledge and climb up.", "Greif eine Kante und zieh dich hoch.", "Agrippez un rebord et hissez-vous.", "Afferra una sporgenza e arrampicati.", "Agárrate a una cornisa y trepa."}},
    {28, {"Crossbow", "Armbrust", "Arbalète", "Balestra", "Ballesta"}},
    {48, {"Shoot bolts at guards and targets.", "Schieß Bolzen auf Wachen und Ziele.", "Tirez des carreaux sur les gardes et les cibles.", "Scaglia dardi contro guardie e bersagli.", "Dispara virotes a guardias y dianas."}},
    {29, {"Smoke bomb", "Rauchbombe", "Fumigène", "Fumogeno", "Bomba de humo"}},
    {49, {"Vanish in a cloud of smoke.", "Verschwinde in einer Rauchwolke.", "Disparaissez dans un nuage de fumée.", "Svanisci in una nuvola di fumo.", "Desaparece en una nube de humo."}},
    {30, {"Bomb", "Bombe", "Bombe", "Bomba", "Bomba"}},
    {50, {"Blow up walls and guards.", "Spreng Mauern und Wachen in die Luft.", "Faites sauter murs et gardes.", "Fai saltare in aria muri e guardie.", "Vuela muros y guardias por los aires."}},
    {31, {"Disguise", "Verkleidung", "Déguisement", "Travestimento", "Disfraz"}},
    {51, {"Change clothes to pass the guards.", "Wechsle die Kleidung, um an den Wachen vorbeizukommen.", "Changez de tenue pour passer devant les gardes.", "Cambia abiti per passare tra le guardie.", "Cámbiate de ropa para pasar ante los guardias."}},
    {45056, {"Credits", "Mitwirkende", "Crédits", "Riconoscimenti", "Créditos"}},
    {45057, {"Version %s", "Version %s", "Version %s", "Versione %s", "Versión %s"}},
    {45058, {"A game made with our own code", "Ein Spiel aus eigenem Code", "Un jeu fait de notre propre code", "Un gioco fatto con il nostro codice", "Un juego hecho con nuestro código"}},
};

// The lines of the story movies without a table of their own, in the pack of the
// mission that follows (the opening movie's are in the first mission's pack).
const Text kMovieTexts[] = {
    {3084, {"The old town sleeps. Its walls remember every climber.", "Die Altstadt schläft. Ihre Mauern kennen jeden Kletterer.",
            "La vieille ville dort. Ses murs se souviennent de chaque grimpeur.", "La città vecchia dorme. Le sue mura ricordano ogni scalatore.",
            "La ciudad vieja duerme. Sus muros recuerdan a cada escalador."}},
    {3085, {"Your training starts at dawn.", "Dein Training beginnt im Morgengrauen.", "Ton entraînement commence à l'aube.",
            "Il tuo addestramento inizia all'alba.", "Tu entrenamiento empieza al amanecer."}},
};

// Level names of the mission menu (1086 + level; their labels, 1071 + level, are
// the levels' numbers).
const Text kLevelNames[13] = {
    {1086, {"Harbour", "Hafen", "Port", "Porto", "Puerto"}},
    {1087, {"Old town", "Altstadt", "Vieille ville", "Città vecchia", "Ciudad vieja"}},
    {1088, {"Market", "Markt", "Marché", "Mercato", "Mercado"}},
    {1089, {"Temple", "Tempel", "Temple", "Tempio", "Templo"}},
    {1090, {"Citadel", "Zitadelle", "Citadelle", "Cittadella", "Ciudadela"}},
    {1091, {"Catacombs", "Katakomben", "Catacombes", "Catacombe", "Catacumbas"}},
    {1092, {"Bridges", "Brücken", "Ponts", "Ponti", "Puentes"}},
    {1093, {"Gardens", "Gärten", "Jardins", "Giardini", "Jardines"}},
    {1094, {"Barracks", "Kaserne", "Caserne", "Caserma", "Cuartel"}},
    {1095, {"Arena", "Arena", "Arène", "Arena", "Arena"}},
    {1096, {"Palace", "Palast", "Palais", "Palazzo", "Palacio"}},
    {1097, {"Towers", "Türme", "Tours", "Torri", "Torres"}},
    {1098, {"Summit", "Gipfel", "Sommet", "Vetta", "Cumbre"}},
};

// Stores one string at the slot its id names, growing the pack as needed. It is the only way
// strings reach the packs, so every source in LanguageStrings goes through it. A later call with
// the same id replaces the earlier string.
void Put(std::vector<std::vector<std::string>>& packs, int id, const std::string& text)
{
    // The high bits pick the pack. operator[] does no range check, so id >> 10 must be below
    // packs.size(), which LanguageStrings sets to kStringPacks. An id of 45057 therefore needs at
    // least 45 packs.
    auto& pack = packs[id >> 10];
    // The low ten bits give a slot from 0 to 1023 inside the pack. For example, 2036 gives pack 1,
    // slot 1012, and 3084 gives pack 3, slot 12.
    size_t index = id & 1023;
    // A pack is only as long as its highest written slot plus one. From kTexts alone, pack 0
    // reaches id 182, so it has at least 183 slots. Slots that are skipped on the way stay as
    // empty strings, and the pack never shrinks.
    if (pack.size() <= index)
        pack.resize(index + 1);
    // Plain assignment, so whichever Put runs last for an id sets the text. This is why the order
    // of the loops in LanguageStrings matters.
    pack[index] = text;
}

} // namespace

// Returns kStringPacks packs of strings for one language number. The steps run in this order:
// kTexts, level names and numbers, sample missions, movie lines, credits. Each step can overwrite
// an id written by an earlier one. The result is rebuilt from the tables on every call, and
// nothing is cached between calls.
std::vector<std::vector<std::string>> LanguageStrings(int language)
{
    // Every pack starts empty, so a pack that no id reaches comes back as an empty vector. The
    // count must cover the highest id's pack, 44 for the credits-page ids 45056 to 45058.
    std::vector<std::vector<std::string>> packs(datakit::kStringPacks);
    // The Japanese pack does not read a table column. It asks the Japanese lookups first and falls
    // back to English.
    const bool japanese = language == LANGUAGE_JAPANESE_TEXTS;
    // Languages 0 to 4 read their own column, and any other number reads column 0. For example,
    // language 2 reads the third column, while the Japanese language number gives column 0. That
    // only matters as the fallback, because pick handles Japanese before reading columns.
    const int column = language < 5 ? language : 0;
    // A text of the five-language tables in the language asked for.
    const auto pick = [&](const char* const* texts, int id) -> std::string {
        // Only this branch runs for Japanese, so the column is never used there.
        if (japanese) {
            // A non-negative id is looked up directly. The sample missions pass -1, which switches
            // to a lookup keyed by the English text in texts[0], because their strings are not in
            // the id-keyed Japanese table.
            const char* jp = id >= 0 ? JapaneseText(id) : JapaneseMissionText(texts[0]);
            // A found Japanese string goes through WithLineBreaks. When nothing is found, the
            // English text is returned exactly as written, keeping its own \n breaks such as those
            // in id 52, and it is not passed through WithLineBreaks.
            return jp ? WithLineBreaks(jp) : texts[0];
        }
        // A null column falls back to English, so a row with a missing translation still fills its
        // slot rather than leaving it empty.
        return texts[column] ? texts[column] : texts[0];
    };
    // The general texts come first, so any later step that writes an id already used here replaces
    // this string.
    for (const Text& t : kTexts)
        Put(packs, t.id, pick(t.texts, t.id));
    // The loop runs a fixed count of 13, matching the declared size of kLevelNames, and each pass
    // writes two ids: the name (1086 + level) and the number (1071 + level).
    for (int level = 0; level < 13; ++level) {
        // Row level of kLevelNames holds id 1086 + level, so level 0 is id 1086, pack 1, slot 62.
        const Text& name = kLevelNames[level];
        // For Japanese, a level name is looked up first by its English name through the
        // mission-text table. For every other language jp stays null and the name comes from pick.
        const char* jp = japanese ? JapaneseMissionText(name.texts[0]) : nullptr;
        // A name found by English text is stored without WithLineBreaks. If none is found, pick
        // tries JapaneseText with the row's id, then English. For example, level 0 in Japanese
        // first looks up "Harbour" by text, then id 1086.
        Put(packs, name.id, jp ? jp : pick(name.texts, name.id));
        // The label is the one-based level number as decimal text, the same in every language.
        // Level 0 writes "1" at id 1071 (pack 1, slot 47), and level 12 writes "13" at id 1083
        // (pack 1, slot 59).
        Put(packs, 1071 + level, std::to_string(level + 1));
    }
    // The sample level's mission packs.
    for (int m = 0; m < SAMPLE_MISSIONS; ++m) {
        // Each sample mission's data is fetched by index. Its title and each of its texts are
        // arrays of language columns that pick reads the same way as a table row, so each must
        // hold at least five entries.
        const SampleMission mission = SampleMissionData(m);
        // The title goes to the id SampleTitleStringId gives for mission m. Passing -1 makes
        // Japanese look the title up by its English text rather than by that id.
        Put(packs, SampleTitleStringId(m), pick(mission.title.data(), -1));
        // Text i of mission m goes to SampleStringId(m, i), in the mission's own order. Every text
        // also passes -1, so Japanese matches it by its English wording.
        for (size_t i = 0; i < mission.texts.size(); ++i)
            Put(packs, SampleStringId(m, (int)i), pick(mission.texts[i].data(), -1));
    }
    // The movie lines are written after the sample missions. If one of their ids, such as 3084
    // (pack 3, slot 12), also came from a mission, the movie line is the one kept.
    for (const Text& t : kMovieTexts)
        Put(packs, t.id, pick(t.texts, t.id));
    // The credit lines arrive already in the requested language and are stored as given. They get
    // neither the column fallback nor the Japanese lookups that pick applies.
    const std::vector<std::string> credits = CreditLines(language);
    // Every id from CREDITS_FIRST_ID to CREDITS_LAST_ID inclusive is written, indexed into credits
    // without a range check. The vector must therefore hold at least CREDITS_LAST_ID -
    // CREDITS_FIRST_ID + 1 lines. Because this runs last, credits replace anything earlier in that
    // id range.
    for (int id = CREDITS_FIRST_ID; id <= CREDITS_LAST_ID; ++id)
        Put(packs, id, credits[id - CREDITS_FIRST_ID]);
    // The packs are returned by value, with slots in pack order and unwritten slots as empty
    // strings, ready for BuildLanguageFile.
    return packs;
}

// Produces the bytes of one language's file from the same language number that LanguageStrings
// takes. Each call rebuilds every string of that language from the tables.
std::vector<uint8_t> BuildLanguage(int language)
{
    // The packs are built first and then handed whole to datakit's writer, so the writer's layout
    // depends only on the packs' contents and sizes.
    return datakit::BuildLanguageFile(LanguageStrings(language));
}

} // namespace mkdata

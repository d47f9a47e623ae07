/*
 * Holds the program's user-visible wording in Czech and English as one constant table and turns a
 * message id into finished text. The id is used directly as the row number, so the rows have to
 * stand in the order of the Msg enumerators. A request goes from message() to messageText(), which
 * picks the wording, and then to formatMessage(), which puts the arguments in place of "{1}" to
 * "{9}". Both wordings of a row are filled from the same argument list, so a number has to mean
 * the same thing in each. The table is never written to; the one piece of changeable state used is
 * the current language, read by the shorter message().
 */
#include "text/messages.h"

namespace qm {

namespace {

// Czech first: it is the program's own wording, and what Czech users have always read.
constexpr MessageText kMessages[] = {
    { Msg::Quoted, "„{1}“", "\"{1}\"" },
    { Msg::FindingFatal, "chyba", "error" },
    { Msg::FindingWarning, "varování", "warning" },
    { Msg::NothingWritten, "Nic nebylo zapsáno.", "Nothing was written." },

    { Msg::CheckFileTooLarge,
      "Soubor má {1} bajtů; server načte soubor skriptů nejvýš o {2} bajtech. Větší soubor vynechá a při "
      "spuštění spadne. Oprava: rozdělte knihy do více souborů.",
      "The file has {1} bytes; the server loads a script file of at most {2} bytes. It skips a larger one and "
      "crashes at start-up. Fix: split the books into more files." },
    { Msg::CheckRepeated, "Stejný nález se opakuje ještě {1}× dál ve skriptu, poprvé na tomto řádku.",
      "The same finding comes {1} more times further on in the script, first on this line." },
    { Msg::CheckPageLines,
      "Stránka „{1}“ má {2} řádků tak, jak je server pošle (prázdný řádek před další sekcí se počítá); klient "
      "jich na stránce ukáže {3} a další řádek uloží na místo následující stránky. Oprava: nastavte méně řádků "
      "na stránku.",
      "The page \"{1}\" has {2} lines as the server sends them (the empty line before the next section counts); "
      "the client shows {3} on a page and stores the next line in place of the following page. Fix: set fewer "
      "lines per page." },
    { Msg::CheckScrollPacket,
      "Svitek „{1}“ zabere po kompresi {2} bajtů, server jich hráči pošle nejvýš {3}: text se neodešle a hráč, "
      "který svitek otevře, bude odpojen. Zkraťte text (do {4} bajtů projde vždy).",
      "The scroll \"{1}\" takes {2} bytes compressed, and the server sends a player at most {3}: the text is not "
      "sent and a player who opens the scroll is disconnected. Shorten the text (up to {4} bytes always gets "
      "through)." },
    { Msg::CheckNulByte,
      "Řádek obsahuje bajt NUL: server vynechá celý soubor i všechny soubory skriptů načtené po něm. Oprava: "
      "bajt odstraňte (volba --fix, tlačítko „Opravit“).",
      "The line holds a NUL byte: the server skips the whole file and every script file loaded after it. Fix: "
      "remove the byte (the --fix option, the \"Fix\" button)." },
    { Msg::CheckNulByteInFile,
      "Řádek obsahuje bajt NUL: server vynechá celý soubor i všechny soubory skriptů načtené po něm. Oprava: "
      "bajt ze souboru odstraňte.",
      "The line holds a NUL byte: the server skips the whole file and every script file loaded after it. Fix: "
      "remove the byte from the file." },
    { Msg::CheckLoneCrHeader,
      "Na řádku stojí znak CR, po kterém nenásleduje LF: server ho za konec řádku nepovažuje a text za ním "
      "připojí k tomuto řádku, takže hlavičku sekce za ním nenačte a obsah té sekce ztratí. Oprava: ukončete "
      "řádky dvojicí CR LF nebo samotným LF.",
      "The line holds a CR not followed by an LF: the server does not take it for a line end and joins the text "
      "after it to this line, so it does not read the section header after it and loses that section. Fix: end "
      "lines with CR LF or with LF alone." },
    { Msg::CheckLoneCrText,
      "Na řádku stojí znak CR, po kterém nenásleduje LF: server ho za konec řádku nepovažuje a text za ním "
      "připojí k tomuto řádku, takže řádky se slijí a hráč je neuvidí tak, jak byly napsány. Oprava: ukončete "
      "řádky dvojicí CR LF nebo samotným LF.",
      "The line holds a CR not followed by an LF: the server does not take it for a line end and joins the text "
      "after it to this line, so the lines run together and the player does not see them as they were written. "
      "Fix: end lines with CR LF or with LF alone." },
    { Msg::CheckControlByte,
      "Řádek obsahuje řídicí znak 0x{1}, který klient vynechá. Oprava: znak odstraňte (volba --fix, tlačítko "
      "„Opravit“).",
      "The line holds the control character 0x{1}, which the client leaves out. Fix: remove it (the --fix "
      "option, the \"Fix\" button)." },
    { Msg::CheckControlByteInFile,
      "Řádek obsahuje řídicí znak 0x{1}, který klient vynechá. Oprava: znak ze souboru odstraňte.",
      "The line holds the control character 0x{1}, which the client leaves out. Fix: remove it from the file." },
    { Msg::CheckEofLine,
      "Řádek „[eof]“ ukončí čtení souboru: server nenačte nic, co stojí pod ním, ani starší knihy a svitky v "
      "souboru. Oprava: nahraďte „[“ a „]“ na tomto řádku kulatými závorkami.",
      "The line \"[eof]\" ends the reading of the file: the server loads nothing below it, older books and "
      "scrolls of the file included. Fix: replace \"[\" and \"]\" on this line with round brackets." },
    { Msg::CheckLongLine,
      "Řádek má {1} bajtů; server čte řádky jen do {2} bajtů. Tak dlouhý řádek ho přiměje vynechat celý soubor "
      "i soubory načtené po něm. Oprava: rozdělte dlouhé slovo nebo odstavec.",
      "The line has {1} bytes; the server reads lines of up to {2} bytes only. A line this long makes it skip "
      "the whole file and the files loaded after it. Fix: split the long word or paragraph." },
    { Msg::CheckCutLine,
      "Řádek má {1} bajtů; server čte řádky jen do {2} bajtů a poslední znak ztratí. Oprava: rozdělte dlouhé "
      "slovo nebo odstavec.",
      "The line has {1} bytes; the server reads lines of up to {2} bytes only and loses the last character. "
      "Fix: split the long word or paragraph." },
    { Msg::CheckEofTextLine,
      "Řádek textu „[eof]“ ukončí čtení souboru: server nenačte zbytek knihy ani nic, co stojí pod ní. Oprava: "
      "nahraďte „[“ a „]“ na tomto řádku kulatými závorkami.",
      "The text line \"[eof]\" ends the reading of the file: the server loads neither the rest of the book nor "
      "anything below it. Fix: replace \"[\" and \"]\" on this line with round brackets." },
    { Msg::CheckTitleEndsInCharacter,
      "Název knihy končí znakem „{1}“, jehož poslední bajt 0x{2} server ořízne: hráč uvidí poškozený znak. "
      "Oprava: dejte hodnotu do uvozovek, nebo přidejte za poslední znak tečku.",
      "The book's title ends in the character \"{1}\", whose last byte 0x{2} the server trims: the player sees "
      "a broken character. Fix: put the value in quotes, or add a full stop after the last character." },
    { Msg::CheckAuthorEndsInCharacter,
      "Autor knihy končí znakem „{1}“, jehož poslední bajt 0x{2} server ořízne: hráč uvidí poškozený znak. "
      "Oprava: dejte hodnotu do uvozovek, nebo přidejte za poslední znak tečku.",
      "The book's author ends in the character \"{1}\", whose last byte 0x{2} the server trims: the player sees "
      "a broken character. Fix: put the value in quotes, or add a full stop after the last character." },
    { Msg::CheckTitleEndsInByte,
      "Název knihy končí bajtem 0x{1}, který server ořízne: hráč uvidí poškozený nebo chybějící poslední znak. "
      "Oprava: odstraňte mezeru na konci, nebo dejte hodnotu do uvozovek.",
      "The book's title ends in the byte 0x{1}, which the server trims: the player sees a broken or missing "
      "last character. Fix: remove the blank at the end, or put the value in quotes." },
    { Msg::CheckAuthorEndsInByte,
      "Autor knihy končí bajtem 0x{1}, který server ořízne: hráč uvidí poškozený nebo chybějící poslední znak. "
      "Oprava: odstraňte mezeru na konci, nebo dejte hodnotu do uvozovek.",
      "The book's author ends in the byte 0x{1}, which the server trims: the player sees a broken or missing "
      "last character. Fix: remove the blank at the end, or put the value in quotes." },
    { Msg::CheckTextHeader,
      "Řádek textu „{1}“ začíná znakem „[“: server ho přečte jako hlavičku sekce, stránka nebo svitek na něm "
      "skončí a co následuje, by server načetl jako skript (třeba funkci nebo předmět). Oprava: nahraďte „[“ a "
      "„]“ na začátku řádku kulatými závorkami.",
      "The text line \"{1}\" begins with \"[\": the server reads it as a section header, the page or scroll ends "
      "there, and the server would load what follows as script (a function or an item, say). Fix: replace "
      "\"[\" and \"]\" at the start of the line with round brackets." },
    { Msg::CheckBracketLine,
      "Řádek textu začíná znakem „[“: server ho přečte jako začátek nové sekce a zbytek stránky nebo svitku "
      "hráč neuvidí. Oprava: nahraďte „[“ a „]“ na začátku řádku kulatými závorkami.",
      "A text line begins with \"[\": the server reads it as the start of a new section and the player does not "
      "see the rest of the page or scroll. Fix: replace \"[\" and \"]\" at the start of the line with round "
      "brackets." },
    { Msg::CheckDuplicate,
      "Sekce „{1}“ je v souboru ještě jednou, níž na řádku {2}: server použije tu spodní, starší kopii a tuto "
      "hráč neuvidí. Oprava: starou kopii odstraňte (přidání s volbou --replace ji nahradí).",
      "The section \"{1}\" is in the file once more, further down on line {2}: the server uses that lower, older "
      "copy and the player does not see this one. Fix: remove the old copy (adding with --replace replaces "
      "it)." },
    { Msg::CheckInterruptedBook,
      "Sekce „{1}“ stojí uprostřed knihy „{2}“: je to řádek stránky, který server přečte jako hlavičku sekce "
      "skriptu. Stránka na něm skončí a zbytek se načte jako skript. Oprava: nahraďte „[“ a „]“ na začátku "
      "řádku kulatými závorkami.",
      "The section \"{1}\" stands in the middle of the book \"{2}\": it is a line of a page that the server "
      "reads as a script section's header. The page ends there and the rest is loaded as script. Fix: replace "
      "\"[\" and \"]\" at the start of the line with round brackets." },
    { Msg::CheckWhatPage, "stránku „{1}“", "the page \"{1}\"" },
    { Msg::CheckWhatScroll, "svitek „{1}“", "the scroll \"{1}\"" },
    { Msg::CheckWhatBookHeader, "hlavičku knihy „{1}“", "the book header \"{1}\"" },
    { Msg::CheckWhatSection, "sekci „{1}“", "the section \"{1}\"" },
    { Msg::CheckTextDroppedLine,
      "Řádek textu začíná mezerou a znakem „[“: server na něm ukončí {1}, řádek zahodí a nenačte nic až do "
      "další sekce. Oprava: nahraďte „[“ a „]“ kulatými závorkami.",
      "A text line begins with a blank and \"[\": there the server ends {1}, drops the line and loads nothing "
      "up to the next section. Fix: replace \"[\" and \"]\" with round brackets." },
    { Msg::CheckIndentedHeader,
      "Hlavička sekce „{1}“ nezačíná hned znakem „[“: server na ní ukončí {2}, řádek zahodí a sekci „{1}“ "
      "nenačte. Oprava: odstraňte mezery na začátku řádku.",
      "The header of the section \"{1}\" does not begin with \"[\" right away: there the server ends {2}, drops "
      "the line and does not load the section \"{1}\". Fix: remove the blanks at the start of the line." },
    { Msg::CheckDroppedLineTextLost,
      "Řádek začíná mezerou a znakem „[“: server na něm ukončí {1}, řádek zahodí a nenačte ani řádky pod ním až "
      "do další sekce. Oprava: nahraďte „[“ a „]“ kulatými závorkami.",
      "The line begins with a blank and \"[\": there the server ends {1}, drops the line and does not load the "
      "lines below it either, up to the next section. Fix: replace \"[\" and \"]\" with round brackets." },
    { Msg::CheckDroppedLine,
      "Řádek začíná mezerou a znakem „[“: server na něm ukončí {1} a tento řádek hráč neuvidí. Oprava: nahraďte "
      "„[“ a „]“ kulatými závorkami.",
      "The line begins with a blank and \"[\": there the server ends {1} and the player does not see this line. "
      "Fix: replace \"[\" and \"]\" with round brackets." },
    { Msg::CheckScriptTooLarge,
      "Skript má {1} bajtů; server načte soubor skriptů nejvýš o {2} bajtech. Větší soubor vynechá a při "
      "spuštění spadne. Oprava: rozdělte text do několika knih.",
      "The script has {1} bytes; the server loads a script file of at most {2} bytes. It skips a larger one and "
      "crashes at start-up. Fix: split the text into several books." },

    { Msg::UnfittedCharacters,
      "Znaky, které kódování {1} nemá, se zapsaly jako „?“ (celkem {2}, první z nich „{3}“): hráč je neuvidí.",
      "Characters that the {1} encoding lacks were written as \"?\" ({2} in all, the first \"{3}\"): the player "
      "never sees them." },
    { Msg::UnfittedBookHint, "Kniha pro dnešní server a klienta (--target sphere-x) je zachová všechny.",
      "A book for today's server and client (--target sphere-x) keeps them all." },
    { Msg::UnfittedScrollHint,
      "Svitek dostane hráč na každém cíli v jednobajtovém kódování; zachová je jen kniha s --target sphere-x.",
      "A scroll reaches the player in a one-byte encoding on every target; only a book with --target sphere-x "
      "keeps them." },

    { Msg::CheckClientJoin,
      "Řádek {1} stránky {2} má v písmu dnešního klienta {3} px (víc než {4}): klient ho spojí s dalším řádkem bez "
      "mezery a hráč čte „{5}“; text za ním se posune.",
      "Line {1} of page {2} is {3} px wide in today's client's font (over {4}): the client joins it to the next line "
      "with nothing between them, and the player reads \"{5}\"; the text after it moves on." },
    { Msg::CheckClientPages,
      "Dnešní klient knihu „{1}“ zalomí znovu po svém: stránky {2} ukáže jinak, než jsou napsané. Oprava: zalomte ji "
      "znovu s --target sphere-x.",
      "Today's client lays the book \"{1}\" out again its own way: it shows pages {2} otherwise than written. Fix: "
      "format it again with --target sphere-x." },
    { Msg::CheckClientOverflow,
      "Kniha „{1}“, stránka {2}: dnešní klient ukáže na stránce {3} řádků a na místo dalších dá následující stránku; "
      "{4} ř. textu hráč nikdy neuvidí (první: „{5}“). Oprava: nejvýš {3} řádků na stránku.",
      "The book \"{1}\", page {2}: today's client shows {3} lines a page and puts the next page in place of the "
      "others; the player never sees {4} lines of text (the first: \"{5}\"). Fix: at most {3} lines a page." },
    { Msg::CheckClientLost,
      "Z knihy „{1}“ hráč nikdy neuvidí {2} ř.: dnešní klient je posune za poslední stránku (první: „{3}“). Oprava: "
      "zalomte ji znovu s --target sphere-x.",
      "The player never sees {2} lines of the book \"{1}\": today's client pushes them past the last page (the "
      "first: \"{3}\"). Fix: format it again with --target sphere-x." },
    { Msg::CheckClientEncoding,
      "Text knihy „{1}“ není v UTF-8: dnešní klient čte řádky knih jako UTF-8 a písmena s diakritikou ukáže jako nic. "
      "Oprava: --target sphere-x.",
      "The text of the book \"{1}\" is not UTF-8: today's client reads book lines as UTF-8 and shows accented "
      "letters as nothing. Fix: --target sphere-x." },
    { Msg::ClientWidthTooWide,
      "šířka řádku {1} je víc, než dnešní klient udrží jako řádek: nejvýš {2} px jeho písma (širší řádek spojí s "
      "dalším a stránky posune)",
      "a line width of {1} is more than today's client keeps as a line: at most {2} px of its font (it joins a "
      "wider line to the next one and the pages move)" },
    { Msg::ClientTooManyLines,
      "{1} řádků na stránku je víc, než dnešní klient ukáže: nejvýš {2} (další řádky hráč nikdy neuvidí)",
      "{1} lines a page is more than today's client shows: at most {2} (the player never sees the others)" },
    { Msg::SkipFileTooLarge, "soubor má {1} bajtů a server načte nejvýš {2}; celý ho vynechá (a při spuštění spadne)",
      "the file has {1} bytes and the server loads at most {2}; it skips all of it (and crashes at start-up)" },
    { Msg::SkipLongLine, "řádek {1} má {2} bajtů; server celý soubor vynechá",
      "line {1} has {2} bytes; the server skips the whole file" },
    { Msg::SkipNulByte, "na řádku {1} je bajt NUL; server celý soubor vynechá",
      "line {1} holds a NUL byte; the server skips the whole file" },

    { Msg::LibraryUnreadable, "soubor nelze přečíst", "the file cannot be read" },
    { Msg::LibrarySameName, "soubor stejného jména se už načetl z jiné složky",
      "a file of the same name was loaded from another folder already" },
    { Msg::LibraryNotListed, "server ho nenačte: není v [RESOURCES] ve spheretables.scp ani ve složce ScpFiles=",
      "the server does not load it: it is neither in [RESOURCES] of spheretables.scp nor in the ScpFiles= "
      "folder" },
    { Msg::LibraryStopped, "server přestal načítat soubory u {1}", "the server stopped loading files at {1}" },
    { Msg::LibraryQuietUnloaded, "Souborů, které server nenačte a které nemají knihu ani svitek: {1}.",
      "Files the server does not load that hold no book or scroll: {1}." },

    { Msg::MendNameEmpty, "Jméno nesmí být prázdné.", "The name must not be empty." },
    { Msg::MendNameTooLong, "Jméno má {1} bajtů, smí mít nejvýš {2}.",
      "The name has {1} bytes; at most {2} are allowed." },
    { Msg::MendNameBytes,
      "Jméno „{1}“ smí obsahovat jen písmena A–Z, číslice a _ (server bere jméno jen po první mezeru a "
      "z jména se skládá i jméno předmětu).",
      "The name \"{1}\" may hold only the letters A-Z, digits and _ (the server takes a name up to the first "
      "blank, and the item's name is made of it)." },
    { Msg::MendTextControl, "Text obsahuje řídicí znak (třeba konec řádku); server by zbytek četl jako skript.",
      "The text holds a control character (a line break, say); the server would read the rest as script." },
    { Msg::MendTextTooLong, "Text má {1} bajtů, na řádek se jich vejde nejvýš {2}.",
      "The text has {1} bytes; a line holds at most {2}." },
    { Msg::MendNameTaken, "Jméno {1} už má kniha nebo svitek v {2} na řádku {3}.",
      "The name {1} is taken by a book or scroll in {2} at line {3}." },
    { Msg::MendEntryGone, "{1} už není v {2} na řádku {3}: soubor se od načtení knihovny změnil. Načti ji znovu.",
      "{1} is no longer in {2} at line {3}: the file changed since the library was read. Read it again." },
    { Msg::MendNoHeader, "Kniha {1} nemá hlavičku [BOOK {1}], kam by šel TITLE= a AUTHOR=.",
      "The book {1} has no header [BOOK {1}] to hold TITLE= and AUTHOR=." },
    { Msg::MendEncodingDiffers,
      "{1} a {2} mají texty v různém kódování; přesunutý text by klient ukázal jinak. Nic se nezměnilo.",
      "{1} and {2} hold their texts in different encodings; the client would show the moved text otherwise. "
      "Nothing changed." },
    { Msg::MendPathRefused,
      "Cesta „{1}“ se odmítá: musí to být soubor .scp uvnitř složky serveru, bez řídicích znaků, „..“ a jmen "
      "zařízení Windows.",
      "The path \"{1}\" is refused: it must be a .scp file inside the server folder, without control characters, "
      "\"..\" or Windows device names." },
    { Msg::MendSameFile, "{1} už v souboru {2} je.", "{1} is in {2} already." },
    { Msg::MendUnfinishedMove, "Nedokončený přesun {1} z {2} do {3} je dokončen.",
      "The unfinished move of {1} from {2} to {3} is finished." },
    { Msg::MendUnfinishedFound,
      "Přesun {1} z {2} do {3} nebyl dokončen: kniha může být v obou souborech (server ukáže jednu kopii). "
      "Další změna knihovny přesun dokončí.",
      "The move of {1} from {2} to {3} was not finished: the book may be in both files (the server shows one "
      "copy). The next change of the library finishes the move." },
    { Msg::MendShownChanges, "Server pak ukáže {1} z {2}, řádek {3}, místo kopie, kterou ukazuje teď.",
      "The server then shows {1} from {2}, line {3}, instead of the copy it shows now." },
    { Msg::MendShownMoved, "Server pak ukáže přesunutou kopii {1} z {2} místo té, kterou ukazuje teď.",
      "The server then shows the moved copy of {1} from {2} instead of the one it shows now." },
    { Msg::MendNewFileLoaded,
      "{1} je nový soubor: server ho načte, jen když jeho složku bere [RESOURCES] ve spheretables.scp nebo ScpFiles=.",
      "{1} is a new file: the server loads it only when [RESOURCES] of spheretables.scp or ScpFiles= takes in its "
      "folder." },
    { Msg::MendTargetNotLoaded, "Server soubor {1} nenačítá: hráči tam knihu nedostanou.",
      "The server does not load {1}: the players will not get the book from there." },
    { Msg::MendStepRename, "{1}: přejmenovat {2} na {3} (řádek {4})", "{1}: rename {2} to {3} (line {4})" },
    { Msg::MendStepAdd, "{1}: přidat {2} ({3} bajtů) nad konec souboru",
      "{1}: add {2} ({3} bytes) above the end of the file" },
    { Msg::MendStepNew, "{1}: nový soubor s {2} ({3} bajtů)", "{1}: a new file holding {2} ({3} bytes)" },
    { Msg::MendStepRemove, "{1}: vyjmout {2} (řádek {3}, {4} bajtů)", "{1}: take out {2} (line {3}, {4} bytes)" },
    { Msg::MendStepRetitle, "{1}: nový TITLE=/AUTHOR= knihy {2} (řádek {3})",
      "{1}: a new TITLE=/AUTHOR= of the book {2} (line {3})" },
    { Msg::MendStepJournal, "{1}: záznam o přesunu, po dokončení smazán",
      "{1}: a record of the move, removed once it is done" },
    { Msg::MendJournalDamaged,
      "Záznam o nedokončeném přesunu „{1}“ je poškozený; nic se nezměnilo. Prohlédni ho a smaž.",
      "The record of an unfinished move \"{1}\" is damaged; nothing changed. Look at it and remove it." },
    { Msg::MendJournalUnremovable, "Záznam o přesunu „{1}“ nejde smazat: {2}",
      "The record of the move \"{1}\" cannot be removed: {2}" },
    { Msg::MendTextEncoding, "{1} znaků textu v kódování souboru není; hráč místo nich uvidí „?“.",
      "{1} characters of the text do not exist in the file's encoding; the player sees \"?\" instead." },
    { Msg::MendPatternNoRun, "Vzor „{1}“ nemá místo pro číslo (řadu písmen N): Kniha_NNN nebo Kniha_{NNN}_kestrin.",
      "The pattern \"{1}\" has no place for the number (a run of N): Kniha_NNN or Kniha_{NNN}_kestrin." },
    { Msg::MendNothingToChange, "Není co změnit: soubory zůstaly, jak byly.",
      "Nothing to change: the files stay as they were." },
    { Msg::UsageOneChange, "jen jedna změna najednou (--rename, --move, --retitle, --remove-hidden, --renumber)",
      "one change at a time (--rename, --move, --retitle, --remove-hidden, --renumber)" },
    { Msg::UsageChangeOptions,
      "--to patří k --rename a --move, --title a --author k --retitle, --at k jedné z těch tří, --dry-run ke změně",
      "--to goes with --rename and --move, --title and --author with --retitle, --at with one of the three, "
      "--dry-run with a change" },
    { Msg::UsageChangeAlone, "změna knihovny stojí sama, bez výpisu a exportu",
      "a change of the library goes alone, without listing or exporting" },
    { Msg::CliNoSuchEntry, "V knihovně není kniha ani svitek „{1}“.", "The library has no book or scroll \"{1}\"." },
    { Msg::CliNoSuchCopy, "V knihovně není kopie „{1}“ na místě {2} (soubor:řádek, jak je vypsán).",
      "The library has no copy of \"{1}\" at {2} (file:line, as listed)." },
    { Msg::CliDryRun, "Nic se nezapíše; změna by zapsala:", "Nothing is written; the change would write:" },

    { Msg::FileIsFolder, "„{1}“ je složka, ne soubor.", "\"{1}\" is a folder, not a file." },
    { Msg::FileNotRegular, "„{1}“ není obyčejný soubor (roura, zařízení nebo soket).",
      "\"{1}\" is not a regular file (it is a pipe, a device or a socket)." },
    { Msg::FileSymlinkLoop, "„{1}“ je smyčka symbolických odkazů, ne soubor.",
      "\"{1}\" is a loop of symbolic links, not a file." },
    { Msg::FileUnreadablePermission, "Soubor „{1}“ nelze přečíst: chybí oprávnění.",
      "The file \"{1}\" cannot be read: permission denied." },
    { Msg::FileUnreadable, "Soubor „{1}“ nelze přečíst.", "The file \"{1}\" cannot be read." },
    { Msg::FileMissing, "Soubor „{1}“ neexistuje.", "The file \"{1}\" does not exist." },
    { Msg::FileDiskFull, "Soubor „{1}“ nelze zapsat: na disku už není místo (disk je plný). Soubor zůstal, jak byl.",
      "The file \"{1}\" cannot be written: there is no room left on the disk (it is full). The file is as it "
      "was." },
    { Msg::FileUnwritablePermission, "Soubor „{1}“ nelze zapsat: chybí oprávnění. Soubor zůstal, jak byl.",
      "The file \"{1}\" cannot be written: permission denied. The file is as it was." },
    { Msg::FileUnwritable, "Soubor „{1}“ nelze zapsat. Soubor zůstal, jak byl.",
      "The file \"{1}\" cannot be written. The file is as it was." },
    { Msg::FileReadOnly, "Soubor „{1}“ je jen pro čtení, nelze do něj zapsat.",
      "The file \"{1}\" is read-only; it cannot be written." },
    { Msg::FileBusy,
      "Soubor „{1}“ právě zapisuje jiný program (zámek „{2}“). Nic nebylo změněno; zkus to za chvíli znovu.",
      "Another program is writing the file \"{1}\" (the lock \"{2}\"). Nothing was changed; try again in a "
      "moment." },
    { Msg::LockPermission, "Zámek „{1}“ souboru „{2}“ nelze otevřít ani vytvořit: chybí oprávnění. Nic nebylo změněno.",
      "The lock \"{1}\" of the file \"{2}\" can be neither opened nor made: permission denied. Nothing was "
      "changed." },
    { Msg::LockUnopenable, "Zámek „{1}“ souboru „{2}“ nelze otevřít ani vytvořit. Nic nebylo změněno.",
      "The lock \"{1}\" of the file \"{2}\" can be neither opened nor made. Nothing was changed." },
    { Msg::LockNotRegular, "Zámek „{1}“ souboru „{2}“ není obyčejný soubor. Nic nebylo změněno.",
      "The lock \"{1}\" of the file \"{2}\" is not a regular file. Nothing was changed." },
    { Msg::LockUnavailable, "Zámek „{1}“ souboru „{2}“ nelze získat. Nic nebylo změněno.",
      "The lock \"{1}\" of the file \"{2}\" cannot be taken. Nothing was changed." },
    { Msg::ScriptExists, "Soubor „{1}“ už existuje.", "The file \"{1}\" exists already." },
    { Msg::ScriptTooLarge,
      "Soubor „{1}“ by měl {2} bajtů, ale server načte soubor skriptů nejvýš o {3} bajtech (větší vynechá a při "
      "spuštění spadne). Nic nebylo změněno; ulož knihu do nového souboru.",
      "The file \"{1}\" would have {2} bytes, but the server loads a script file of at most {3} bytes (it skips "
      "a larger one and crashes at start-up). Nothing was changed; save the book to a new file." },
    { Msg::ScriptHasAll, "Soubor „{1}“ už obsahuje, co se má přidat.",
      "The file \"{1}\" holds what is to be added already." },
    { Msg::NotAWholeNumber, "„{1}“ není platné celé číslo", "\"{1}\" is not a valid whole number" },
    { Msg::StdinUnreadable, "Standardní vstup nelze přečíst.", "Standard input cannot be read." },
    { Msg::StdinFolder, "Standardní vstup je složka, ne soubor.", "Standard input is a folder, not a file." },
    { Msg::StdinDevice, "Standardní vstup je zařízení, ne soubor.", "Standard input is a device, not a file." },

    { Msg::FontFileTooLarge, "Soubor „{1}“ má víc než {2} bajtů, soubor písma hry je mnohem menší. Nebyl načten.",
      "The file \"{1}\" has more than {2} bytes; a font file of the game is far smaller. It was not read." },
    { Msg::FontFileEmpty, "Soubor „{1}“ je prázdný: není to soubor písma.",
      "The file \"{1}\" is empty: it is not a font file." },
    { Msg::FontUnicodeTableCut,
      "Soubor „{1}“ má {2} bajtů, méně než {3} bajtů tabulky, kterou začíná soubor písma Unicode (unifont*.mul): "
      "není to soubor písma Unicode, nebo je useknutý.",
      "The file \"{1}\" has {2} bytes, fewer than the {3} bytes of the table a Unicode font file (unifont*.mul) "
      "begins with: it is not a Unicode font file, or it is cut short." },
    { Msg::FontUnicodeOffsetInTable,
      "V souboru „{1}“ má znak U+{2} ležet na bajtu {3}, uvnitř tabulky na začátku souboru: soubor je poškozený, "
      "nebo to není soubor písma Unicode. Písmo nebylo načteno.",
      "In the file \"{1}\" the character U+{2} is to lie at byte {3}, inside the table the file begins with: the "
      "file is damaged or not a Unicode font file. The font was not read." },
    { Msg::FontUnicodeOffsetPastEnd,
      "V souboru „{1}“ má znak U+{2} ležet na bajtu {3}, ale soubor má jen {4} bajtů: soubor je useknutý, "
      "poškozený, nebo to není soubor písma Unicode. Písmo nebylo načteno.",
      "In the file \"{1}\" the character U+{2} is to lie at byte {3}, but the file has only {4} bytes: the file "
      "is cut short, damaged or not a Unicode font file. The font was not read." },
    { Msg::FontUnicodeGlyphCut,
      "V souboru „{1}“ potřebuje znak U+{2} od bajtu {3} celkem {4} bajtů, soubor ale skončí dřív: je useknutý "
      "nebo poškozený. Písmo nebylo načteno.",
      "In the file \"{1}\" the character U+{2} at byte {3} needs {4} bytes, but the file ends before: it is cut "
      "short or damaged. The font was not read." },
    { Msg::FontUnicodeOverlap,
      "V souboru „{1}“ se bajty znaků U+{2} a U+{3} překrývají: soubor je poškozený, nebo to není soubor písma "
      "Unicode. Písmo nebylo načteno.",
      "In the file \"{1}\" the bytes of the characters U+{2} and U+{3} overlap: the file is damaged or not a "
      "Unicode font file. The font was not read." },
    { Msg::FontUnicodeNoGlyph, "Soubor „{1}“ nemá jediný znak: písmem by se nedalo psát. Písmo nebylo načteno.",
      "The file \"{1}\" has not a single character: nothing could be written in it. The font was not read." },
    { Msg::FontAsciiCut,
      "Soubor „{1}“ končí uprostřed písma {2}, u znaku 0x{3}: je useknutý, poškozený, nebo to není fonts.mul. "
      "Písma nebyla načtena.",
      "The file \"{1}\" ends inside font {2}, at the character 0x{3}: it is cut short, damaged or not fonts.mul. "
      "The fonts were not read." },
    { Msg::FontFolderMissing, "Složka s písmy hry „{1}“ neexistuje.",
      "The folder of the game's fonts \"{1}\" does not exist." },
    { Msg::FontFolderNotFolder, "„{1}“ není složka: vyberte složku hry, ve které leží její písma.",
      "\"{1}\" is not a folder: choose the game's folder that holds its fonts." },
    { Msg::FontFolderUnreadable, "Složku s písmy hry „{1}“ nelze přečíst.",
      "The folder of the game's fonts \"{1}\" cannot be read." },
    { Msg::FontUnicodeMissing,
      "Ve složce „{1}“ není soubor unifont1.mul ani unifont.mul: vyberte složku hry, ve které leží.",
      "The folder \"{1}\" holds neither unifont1.mul nor unifont.mul: choose the game's folder that holds them." },
    { Msg::FontAsciiMissing, "Ve složce „{1}“ není soubor fonts.mul: vyberte složku hry, ve které leží.",
      "The folder \"{1}\" holds no fonts.mul: choose the game's folder that holds it." },

    { Msg::CliOutOfMemory, "nedostatek paměti", "out of memory" },
    { Msg::CliUnfinished, "práce nebyla dokončena, soubory zůstaly beze změny",
      "the work was not finished, the files are unchanged" },
    { Msg::CliLineBreakInValue, "hodnota volby {1} obsahuje konec řádku, ale ve skriptu musí zůstat na jednom řádku.",
      "the value of {1} holds a line break, but in the script it must stay on one line." },
    { Msg::CliCannotWriteOutput, "standardní výstup nelze zapsat", "cannot write standard output" },
    { Msg::CliCannotWriteTemporary, "dočasný soubor nelze zapsat", "cannot write a temporary file" },
    { Msg::CliNoSuchPath, "{1}: soubor ani složka neexistuje", "{1}: no such file or folder" },
    { Msg::CliFolderUnreadable, "{1}: složku nelze přečíst", "{1}: the folder cannot be read" },
    { Msg::CliFolderUncreatable, "{1}: složku nelze vytvořit", "{1}: the folder cannot be made" },
    { Msg::CliNotFolder, "{1}: není složka", "{1}: not a folder" },
    { Msg::CliExportExists, "{1}: soubor už existuje (přepíše ho --force)",
      "{1}: the file exists already (--force replaces it)" },
    { Msg::CliExtractNoSuchName, "v souboru {1} není kniha ani svitek „{2}“ (quillmark-cli list je vypíše)",
      "{1} has no book or scroll \"{2}\" (quillmark-cli list lists them)" },
    { Msg::CliPreviewNoSuchName, "{1}: kniha ani svitek „{2}“ v souboru není",
      "{1}: no book or scroll \"{2}\" in the file" },
    { Msg::CliPreviewNamesHere, "; jsou tu: ", "; it has: " },
    { Msg::CliPreviewPageCut, "Strana {1}: řádek {2} „{3}“ stránku ukončí; hráč nedostane {4} ř. od něj dál.",
      "Page {1}: line {2} \"{3}\" ends the page; the player does not get the {4} lines from it on." },
    { Msg::CliBatchNeedsPattern, "několik textů potřebuje číslované --script, třeba Kniha_{NNN}_kestrin",
      "several texts need a numbered --script, as Kniha_{NNN}_kestrin" },
    { Msg::CliBatchNoTexts, "ve složce není žádný text *.txt", "no *.txt text in the folder named" },
    { Msg::CliDuplicates,
      "Soubor {1} už obsahuje {2}. Server by dál používal starou verzi. Nic nebylo zapsáno: --replace ji nahradí, "
      "--keep-duplicates přidá další kopii.",
      "The file {1} already holds {2}. The server would go on using the old version. Nothing was written: "
      "--replace replaces it, --keep-duplicates adds another copy." },
    { Msg::CliNoSettings, "nejsou nastaveny hodnoty pro formatovani", "no values are set for the formatting" },
    { Msg::CliWidthBelowLines, "--width {1} je méně než {2}, nejmenší šířka řádku pro {3} řádků na stránku",
      "--width {1} is less than {2}, the narrowest line for {3} lines a page" },
    { Msg::CliNoBookText, "Neni vlozen zadny text k formatovani", "There is no text to format" },
    { Msg::CliNoScrollText, "Neni vlozen zadny text k formatovani !!", "There is no text to format!" },
    { Msg::CliNothingWrittenFix, "Nic nebylo zapsáno. Volba --fix dá řádkům bezpečnou podobu.",
      "Nothing was written. The --fix option gives the lines their safe form." },
    { Msg::CliTerminalEncoding,
      "Poznámka: skript je v kódování {1}, jak ho čte server, takže terminál ukáže písmena s diakritikou "
      "špatně. Do souboru ho zapíše --output SOUBOR (nebo > SOUBOR).",
      "Note: the script is in {1}, as the server reads it, so a terminal shows its accented letters wrongly. "
      "--output FILE (or > FILE) writes it to a file." },
    { Msg::CliListNothing, "{1}: soubor nemá žádnou knihu ani svitek", "{1}: the file holds no book or scroll" },
    { Msg::CliDrawingModule, "kreslicí modul", "the drawing module" },
    { Msg::CliCannotDraw, "obrázek nelze kreslit", "the picture cannot be drawn" },
    { Msg::CliPictureUncreatable, "{1}: obrázek nelze vytvořit ({2})", "{1}: the picture cannot be made ({2})" },
    { Msg::CliNoDrawing, "tento program je sestaven bez kreslení (bez Qt): obrázek náhledu neumí",
      "this program is built without drawing (without Qt): it cannot make the preview's picture" },
    { Msg::CliModuleNoFolder, "{1} nelze najít (složka programu je neznámá)",
      "{1} cannot be found (the program's folder is unknown)" },
    { Msg::CliModuleUnopenable, "{1} {2} nelze otevřít", "{1} {2} cannot be opened" },
    { Msg::CliModuleDamaged,
      "{1} {2} je poškozený (zkrácený, nebo to není knihovna tohoto programu); nainstaluj program znovu",
      "{1} {2} is damaged (cut short, or not this program's library); install the program again" },
    { Msg::CliModuleNotOwned, "{1} {2} nepatří vlastníkovi programu nebo ho smí měnit kdokoli; nenačteno",
      "{1} {2} does not belong to the program's owner or anyone may change it; not loaded" },
    { Msg::CliModuleUnloadable, "{1} {2} nelze načíst ({3})", "{1} {2} cannot be loaded ({3})" },
    { Msg::CliModuleMissing, "{1} {2} chybí vedle programu {3}", "{1} {2} is missing beside the program {3}" },

    { Msg::UsageNameCommand, "zadejte příkaz", "name a command" },
    { Msg::UsageUnknownCommand, "neznámý příkaz „{1}“", "unknown command \"{1}\"" },
    { Msg::UsageUnknownOption, "neznámá volba {1}", "unknown option {1}" },
    { Msg::UsageSeeHelp, "Použití a volby vypíše: {1} --help", "For the usage and the options: {1} --help" },
    { Msg::UsageNeedsTarget, "--target potřebuje sphere-055 nebo sphere-x", "--target needs sphere-055 or sphere-x" },
    { Msg::UsageAtLeast, "{1} potřebuje celé číslo aspoň {2}, ne „{3}“",
      "{1} needs a whole number of at least {2}, not \"{3}\"" },
    { Msg::UsageUnknownTarget, "neznámý cíl „{1}“", "unknown target \"{1}\"" },
    { Msg::UsageUnknownEncoding, "neznámé kódování „{1}“", "unknown encoding \"{1}\"" },
    { Msg::UsageUnknownInputEncoding, "neznámé kódování vstupu „{1}“", "unknown input encoding \"{1}\"" },
    { Msg::UsageUnknownOutputEncoding, "neznámé kódování výstupu „{1}“", "unknown output encoding \"{1}\"" },
    { Msg::UsageTooManyRows, "nejvýš 13 voleb --row", "at most 13 --row options" },
    { Msg::UsageBookOption, "{1} je volba knihy", "{1} is a book option" },
    { Msg::UsageScrollOption, "{1} je volba svitku", "{1} is a scroll option" },
    { Msg::UsageDestinations, "--output, --add-to a --new se navzájem vylučují",
      "--output, --add-to and --new exclude each other" },
    { Msg::UsageForceWithNew, "--force patří k --new", "--force goes with --new" },
    { Msg::UsageReplaceWithAddTo, "--replace a --keep-duplicates patří k --add-to",
      "--replace and --keep-duplicates go with --add-to" },
    { Msg::UsageReplaceOrKeep, "--replace a --keep-duplicates se navzájem vylučují",
      "--replace and --keep-duplicates exclude each other" },
    { Msg::UsageSeveralSources, "víc než jeden zdrojový soubor (několik jich bere book --add-to)",
      "more than one source file (several go with book --add-to)" },
    { Msg::UsageOutputEncodingTarget, "--output-encoding patří k --target sphere-055 (sphere-x kódování určuje sám)",
      "--output-encoding goes with --target sphere-055 (sphere-x fixes the encodings)" },
    { Msg::UsageNameScriptOrFolder, "zadejte soubor skriptů nebo složku", "name a script file or a folder" },
    { Msg::UsageNameScript, "zadejte soubor skriptů", "name a script file" },
    { Msg::UsageNameOneScript, "zadejte jeden soubor skriptů", "name one script file" },
    { Msg::UsageNameScriptAndName, "zadejte soubor skriptů a knihu nebo svitek",
      "name a script file and a book or scroll" },
    { Msg::UsageNameScriptAndNameIn, "zadejte soubor skriptů a knihu nebo svitek v něm",
      "name a script file and a book or scroll in it" },
    { Msg::UsageNameServerFolder, "zadejte složku serveru", "name the server's folder" },
    { Msg::UsageNameOneFolder, "zadejte jednu složku", "name one folder" },
    { Msg::UsageForceWithExport, "--force patří k --export", "--force goes with --export" },
    { Msg::UsageNextNameAlone, "--next-name stojí samo", "--next-name goes alone" },
    { Msg::UsageExportOrJson, "--export a --json se navzájem vylučují", "--export and --json exclude each other" },
    { Msg::UsageNextNamePattern, "--next-name potřebuje ve vzoru řadu písmen N: Kniha_NNN nebo Kniha_{NNN}_x",
      "--next-name needs a run of N in the pattern: Kniha_NNN or Kniha_{NNN}_x" },
    { Msg::UsageNoSuchPage, "kniha má {1} stran, stranu {2} ne", "the book has {1} pages, no page {2}" },
    { Msg::UsagePageWithBook, "--page patří ke knize; svitek je jeden list",
      "--page goes with a book; a scroll is one sheet" },

    { Msg::HelpOverviewHead,
      "Použití: quillmark-cli PŘÍKAZ [volby] [SOUBOR]\n"
      "Převádí text na skripty Sphere pro hru a pracuje se soubory skriptů.\n\n"
      "Příkazy:\n",
      "Usage: quillmark-cli COMMAND [options] [FILE]\n"
      "Turns prose into Sphere scripts for the game and works with script files.\n\n"
      "Commands:\n" },
    { Msg::HelpOverviewTail,
      "\n\"quillmark-cli PŘÍKAZ --help\" popíše jeden příkaz a jeho volby;\n"
      "\"quillmark-cli --version\" vypíše verzi.\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo text,\n"
      "který program odmítne.\n",
      "\n\"quillmark-cli COMMAND --help\" describes one command and its options;\n"
      "\"quillmark-cli --version\" prints the version.\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 bad options or a text the\n"
      "program refuses.\n" },
    { Msg::HelpSummaryBook, "převede text na skript knihy", "turn a text into a book script" },
    { Msg::HelpSummaryScroll, "převede text na skript svitku", "turn a text into a scroll script" },
    { Msg::HelpSummaryCheck, "zkontroluje soubory skriptů tak, jak je čte server",
      "check script files the way the server reads them" },
    { Msg::HelpSummaryList, "vypíše knihy a svitky souboru skriptů", "list the books and scrolls of a script file" },
    { Msg::HelpSummaryLibrary, "vypíše všechny knihy a svitky shardu tak, jak je server načte",
      "list every book and scroll of a shard, as the server loads them" },
    { Msg::HelpSummaryExtract, "vypíše text knihy nebo svitku ze souboru skriptů",
      "write the text of a book or scroll of a script file" },
    { Msg::HelpSummaryPreview, "ukáže knihu nebo svitek ze skriptu tak, jak je dostane hráč",
      "show a book or scroll of a script as the player gets it" },
    { Msg::HelpNeedsValue, "potřebuje hodnotu", "needs a value" },
    { Msg::HelpBookHead, R"(Použití: quillmark-cli book [volby] [SOUBOR]
         quillmark-cli book --add-to SKRIPT [volby] TEXT... | SLOŽKA
Převede text na skript knihy pro hru: stránky zalomené po slovech, hlavičku a definici
předmětu. Zdrojový text je SOUBOR, nebo standardní vstup, když chybí nebo je "-"; konec
řádku za posledním řádkem ten řádek ukončí a žádný další nezačne.
)",
      R"(Usage: quillmark-cli book [options] [FILE]
       quillmark-cli book --add-to SCRIPT [options] TEXT... | FOLDER
Turns prose into a book script for the game: word-wrapped pages, a header and an item
definition. FILE, or standard input when it is absent or "-", is the source text; the line
break that ends its last line ends that line and starts no other.
)" },
    { Msg::HelpBookTail, R"(
Skript se zkontroluje tak, jak ho čte server; nálezy jdou na standardní chybový výstup jako
CÍL:ŘÁDEK: zpráva. Chyba (server by ztratil víc než ten řádek) příkaz zastaví dřív, než se
cokoli zapíše, pokud skript nezajistila volba --fix.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby, text, který
program odmítne, chyba ve skriptu, nebo odmítnuté přidání kvůli starým definicím.
Příklad:
  printf 'Byl jednou jeden brk.' | quillmark-cli book --title "Brk"
)",
      R"(
The script is checked the way the server reads it; findings go to standard error as
DESTINATION:LINE: message. A fatal finding (the server would lose more than the line) stops
the command before anything is written, unless --fix made the script safe.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options, a text the
program refuses, a fatal finding, or an add refused for old definitions.
Example:
  printf 'Once upon a time there was a quill.' | quillmark-cli book --title "Quill"
)" },
    { Msg::HelpScrollHead, R"(Použití: quillmark-cli scroll [volby] [SOUBOR]
Převede text na skript svitku pro hru: text svitku a definici předmětu, který ho otevře.
Zdrojový text je SOUBOR, nebo standardní vstup, když chybí nebo je "-"; konec řádku za
posledním řádkem ten řádek ukončí a žádný další nezačne.
)",
      R"(Usage: quillmark-cli scroll [options] [FILE]
Turns prose into a scroll script for the game: the scroll's text and an item definition that
opens it. FILE, or standard input when it is absent or "-", is the source text; the line
break that ends its last line ends that line and starts no other.
)" },
    { Msg::HelpScrollTail, R"(
Skript se zkontroluje tak, jak ho čte server; nálezy jdou na standardní chybový výstup jako
CÍL:ŘÁDEK: zpráva. Chyba (server by ztratil víc než ten řádek) příkaz zastaví dřív, než se
cokoli zapíše, pokud skript nezajistila volba --fix.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby, text, který
program odmítne, chyba ve skriptu, nebo odmítnuté přidání kvůli starým definicím.
Příklad:
  printf 'Milý čtenáři,\nbrk píše i svitky.\n' | quillmark-cli scroll --number 0002
)",
      R"(
The script is checked the way the server reads it; findings go to standard error as
DESTINATION:LINE: message. A fatal finding (the server would lose more than the line) stops
the command before anything is written, unless --fix made the script safe.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options, a text the
program refuses, a fatal finding, or an add refused for old definitions.
Example:
  printf 'Dear reader,\nthe quill writes scrolls too.\n' | quillmark-cli scroll --number 0002
)" },
    { Msg::HelpGroupInputOutput, "Vstup a výstup", "Input and output" },
    { Msg::HelpGroupBook, "Volby knihy", "Book options" },
    { Msg::HelpGroupScroll, "Volby svitku", "Scroll options" },
    { Msg::HelpGroupItem, "Volby předmětu", "Item options" },
    { Msg::HelpScriptTarget,
      "sphere-055 (výchozí): Sphere 0.55-1.00 a klienti té doby;\n"
      "sphere-x: dnešní udržovaný server a klient (knihy v UTF-8, svitky\n"
      "ve Windows-1252, konce řádků LF, spouštěč \"ON=@DClick\")",
      "sphere-055 (default): Sphere 0.55-1.00 and the clients of that time;\n"
      "sphere-x: today's maintained server and client (books in UTF-8,\n"
      "scrolls in Windows-1252, LF line ends, the \"ON=@DClick\" trigger)" },
    { Msg::HelpScriptInputEncoding, "auto (výchozí), utf-8 nebo windows-1250",
      "auto (default), utf-8 or windows-1250" },
    { Msg::HelpScriptOutput, "zapíše skript do souboru FILE místo na standardní výstup",
      "write the script to FILE instead of standard output" },
    { Msg::HelpScriptOutputEncoding, "windows-1250 (výchozí) nebo utf-8; jen s --target sphere-055",
      "windows-1250 (default) or utf-8; only with --target sphere-055" },
    { Msg::HelpScriptAscii, "nejdřív odstraní diakritiku ze všech vstupních textů",
      "strip diacritics from every input text first" },
    { Msg::HelpBookAddTo,
      "přidá skript na začátek existujícího souboru skriptů; odmítne, když\n"
      "soubor už definuje některou z jeho knih, předmětů nebo svitků (server\n"
      "by dál používal tu starou)\n"
      "S několika texty nebo složkou *.txt kniha z každého: jméno podle\n"
      "číslovaného --script (Kniha_{NNN}_kestrin) od dalšího volného čísla\n"
      "v FILE, název z prvního řádku (nebo ze jména souboru); vše jedním\n"
      "zápisem, nic se nezapíše, když jeden text odmítne",
      "add the script at the top of an existing script file; refused when\n"
      "the file already defines one of its books, items or scrolls (the\n"
      "server would keep using the old one)\n"
      "With several texts, or a folder of *.txt, a book each: named by a\n"
      "numbered --script (Kniha_{NNN}_kestrin) from the next number free in\n"
      "FILE, titled by its first line (or its file name); one write for all,\n"
      "nothing written when one is refused" },
    { Msg::HelpScrollAddTo,
      "přidá skript na začátek existujícího souboru skriptů; odmítne, když\n"
      "soubor už definuje jeho svitek nebo předmět (server by dál používal\n"
      "ten starý)",
      "add the script at the top of an existing script file; refused when\n"
      "the file already defines its scroll or item (the server would keep\n"
      "using the old one)" },
    { Msg::HelpScriptReplace, "s --add-to: staré definice odstraní v témž přepsání",
      "with --add-to: take the old definitions out in the same rewrite" },
    { Msg::HelpScriptKeepDuplicates, "s --add-to: přidá i tak a staré v souboru nechá",
      "with --add-to: add all the same, leaving the old ones in the file" },
    { Msg::HelpScriptNew, "zapíše nový soubor skriptů zakončený \"[eof]\"",
      "write a new script file ending with \"[eof]\"" },
    { Msg::HelpScriptForce, "s --new: přepíše existující soubor", "with --new: replace an existing file" },
    { Msg::HelpScriptFix,
      "dá řádkům, které by server přečetl špatně, bezpečnou podobu: \"[\" na\n"
      "začátku a jeho \"]\" se změní v kulaté závorky, dlouhé řádky se rozdělí",
      "give lines the server would misread their safe form: a leading \"[\"\n"
      "and its \"]\" become round brackets, over-long lines are broken" },
    { Msg::HelpBookWidth,
      "šířka řádku v pixelech (110 písma okna; se sphere-x nebo\n"
      "--client-layout v pixelech písma dnešního klienta, nejvýš a výchozí 147)",
      "line width in pixels (110 of the window font; with sphere-x or\n"
      "--client-layout in pixels of today's client's font, at most and by\n"
      "default 147)" },
    { Msg::HelpBookLines, "řádků na stránku (5; se sphere-x nebo --client-layout nejvýš 8)",
      "lines per page (5; at most 8 with sphere-x or --client-layout)" },
    { Msg::HelpBookClientLayout,
      "se sphere-055: zalomí v písmu dnešního klienta, aby stránky, které\n"
      "ukáže, byly ty napsané (sphere-x to dělá vždy)",
      "with sphere-055: wrap in today's client's font, so that the pages it\n"
      "shows are the pages written (sphere-x always does)" },
    { Msg::HelpBookClientFonts, "herní složka hráče: měří v jejím unifont1.mul (nebo unifont.mul)",
      "the player's game folder: measure in its unifont1.mul (or unifont.mul)" },
    { Msg::HelpBookScript, "jméno skriptu (Kniha_001_kestrin)", "script name (Kniha_001_kestrin)" },
    { Msg::HelpBookTitle, "název knihy (Bezejmeny)", "book title (Bezejmeny)" },
    { Msg::HelpBookAuthor, "autor (Bezejmeny)", "author (Bezejmeny)" },
    { Msg::HelpBookLook, "vzhled předmětu, zapsaný jako \"ID=\" ID (i_book_lg)",
      "item look, written as \"ID=\" ID (i_book_lg)" },
    { Msg::HelpBookMore1, "hodnota MORE1 (jméno skriptu)", "MORE1 value (the script name)" },
    { Msg::HelpBookDclick, "přidá řádek \"ON=@userDCLICK\"", "add the \"ON=@userDCLICK\" line" },
    { Msg::HelpScrollNumber, "číslo svitku (0001)", "scroll number (0001)" },
    { Msg::HelpItemRow, "řádek vlastnosti, klíč a hned za ním hodnota; nejvýš 13",
      "a property line, key immediately followed by value; up to 13" },
    { Msg::HelpCheckHead, R"(Použití: quillmark-cli check [--target T] [--client-layout] [--client-fonts DIR] CESTA...
Zkontroluje soubory skriptů tak, jak je čte herní server. CESTA je soubor skriptů, nebo
složka, jejíž soubory .scp (jakkoli velkými písmeny, ve všech podsložkách) se zkontrolují.
Každý nález se vypíše jako SOUBOR:ŘÁDEK: chyba|varování: zpráva. Z každého druhu nálezu v
souboru se vypíše prvních deset, pak jeden řádek, který zbylé spočítá a ukáže na první z nich.
)",
      R"(Usage: quillmark-cli check [--target T] [--client-layout] [--client-fonts DIR] PATH...
Checks script files the way the game server reads them. A PATH is a script file, or a folder
whose .scp files (any case, every subfolder) are all checked. Every finding is printed as
FILE:LINE: error|warning: message. Of each kind of finding in a file the first ten are
printed, then one line that counts the rest and names the first of them.
)" },
    { Msg::HelpCheckTail, R"(
Návratový kód: 0 žádná chyba, 3 chyba (server by ztratil víc než ten řádek), 1 soubor
nešlo přečíst, 2 chybné volby.
)",
      R"(
Exit status: 0 no fatal finding, 3 a fatal finding (the server would lose more than the
line), 1 a file could not be read, 2 bad options.
)" },
    { Msg::HelpCheckTarget,
      "sphere-055 (výchozí) nebo sphere-x: generace serveru, pro kterou soubory\n"
      "jsou (sphere-x čte texty knih jako UTF-8)",
      "sphere-055 (default) or sphere-x: the server generation the files are for\n"
      "(sphere-x reads book texts as UTF-8)" },
    { Msg::HelpCheckTargetNeeds, "potřebuje sphere-055 nebo sphere-x", "needs sphere-055 or sphere-x" },
    { Msg::HelpCheckClientLayout,
      "se sphere-055: zkontroluje i to, jak knihy rozloží dnešní klient\n"
      "(sphere-x vždy): řádky, které spojí, stránky, které ukáže jinak,\n"
      "řádky, které hráč nikdy neuvidí",
      "with sphere-055: check books as today's client lays them out too\n"
      "(sphere-x always does): lines it joins, pages it shows otherwise,\n"
      "lines the player never sees" },
    { Msg::HelpCheckClientFonts,
      "herní složka hráče: rozloží knihy v jejím unifont1.mul (nebo\n"
      "unifont.mul)",
      "the player's game folder: lay books out in its unifont1.mul (or\n"
      "unifont.mul)" },
    { Msg::HelpListHead, R"(Použití: quillmark-cli list [volby] SOUBOR
Vypíše knihy a svitky souboru skriptů, jednu na řádek, pole oddělená tabulátory: druh
(book nebo scroll), jméno, počet stran (- u svitku), název, autor (u svitku prázdný),
v UTF-8. Jméno, které soubor definuje dvakrát, se vypíše jednou, tak, jak ho server
použije (pozdější definice). Konce řádků se čtou tak, jak je zapisuje přidání (CR, LF
i CR LF ukončí řádek).
)",
      R"(Usage: quillmark-cli list [options] FILE
Lists the books and scrolls of a script file, one a line, the fields separated by tabs:
kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),
in UTF-8. A name the file defines twice is listed once, as the server uses it (the later
definition). Line ends are read as an add writes them (CR, LF and CR LF all end a line).
)" },
    { Msg::HelpListTail, R"(
Soubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý
vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby, 3 server soubor vynechá.
)",
      R"(
The file is read as the server reads it (lines end at LF only); a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) lists nothing.

Exit status: 0 done, 1 the file could not be read, 2 bad options, 3 the server skips the file.
)" },
    { Msg::HelpListTarget,
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
      "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
      "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
      "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055",
      "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
      "Without it: sphere-x when the books' text is UTF-8 with letters\n"
      "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
      "else sphere-055" },
    { Msg::HelpLibraryHead, R"(Použití: quillmark-cli library [volby] CESTA
Vypíše všechny knihy a svitky knihovny shardu, jednu na řádek, pole oddělená tabulátory:
druh (book nebo scroll), jméno, počet stran (- u svitku), název, autor (u svitku prázdný),
soubor:řádek (pod CESTOU), co s ní server udělá (shown; hidden SOUBOR:ŘÁDEK, když ji
nahradí kopie načtená později; not-loaded, když server její soubor nikdy nenačte) a počet
nálezů kontroly, v UTF-8.

CESTA je složka serveru (ta se sphere.ini): její soubory se berou v pořadí, v jakém je
server načítá ([RESOURCES] ze spheretables.scp, pak složka ScpFiles=). Jiná složka:
všechny *.scp pod ní v bajtovém pořadí cesty (pořadí je předpokládané).
)",
      R"(Usage: quillmark-cli library [options] PATH
Lists every book and scroll of a shard's library, one a line, the fields separated by tabs:
kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),
file:line (below PATH), what the server does with it (shown; hidden FILE:LINE when a copy
read later replaces it; not-loaded when the server never loads its file) and the number of
server check findings, in UTF-8.

PATH is the server's folder (the one holding sphere.ini): its files are taken in the order
the server loads them (the [RESOURCES] of spheretables.scp, then the ScpFiles= folder). Any
other folder: every *.scp below it, in the byte order of the path (the order is assumed).
)" },
    { Msg::HelpLibraryTail, R"(
Soubory, které server nikdy nenačte, se vypíšou na standardní chybový výstup i s důvodem,
když mají knihu nebo svitek nebo načítání zastaví; ostatní se jen spočítají.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby, 3 jméno
zakrývá jiná kopie nebo se soubor vypsaný na chybový výstup nikdy nenačte.
)",
      R"(
Files the server never loads are named on standard error, with the reason, when they hold a
book or scroll or stop the loading; the others are only counted.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options, 3 a name is hidden
by another copy or a file named on standard error is never loaded.
)" },
    { Msg::HelpLibrarySearch,
      "jen knihy a svitky, jejichž název, autor, jméno nebo text obsahuje\n"
      "TEXT, bez ohledu na velikost písmen a diakritiku (\"kun\" najde \"Kůň\")",
      "only the books and scrolls whose title, author, name or text holds\n"
      "TEXT, regardless of case and diacritics (\"kun\" finds \"Kůň\")" },
    { Msg::HelpLibraryDuplicates, "jen jména definovaná víckrát (každou kopii)",
      "only names defined more than once (every copy)" },
    { Msg::HelpLibraryJson,
      "jeden dokument JSON místo řádků: položky (bez textu) a soubory;\n"
      "bajt cesty, který není UTF-8, se zapíše jako \\udcXX",
      "one JSON document instead of lines: the entries (without their text)\n"
      "and the files; a byte of a path that is not UTF-8 comes as \\udcXX" },
    { Msg::HelpLibraryNextName,
      "vypíše jen další volné jméno podle vzoru PATTERN v celé knihovně:\n"
      "Kniha_NNN (poslední řada velkých N) nebo Kniha_{NNN}_kestrin",
      "print the next free name of PATTERN across the library and nothing\n"
      "else: Kniha_NNN (the last run of capital N) or Kniha_{NNN}_kestrin" },
    { Msg::HelpLibraryExport,
      "zapíše každou knihu, kterou server ukáže, do složky DIR jako NAME.txt\n"
      "v UTF-8: nahoře název a autor, prázdný řádek, text",
      "write every book the server shows to DIR as NAME.txt in UTF-8: the\n"
      "title and the author on top, a blank line, the text" },
    { Msg::HelpLibraryForce, "s --export: přepíše soubory, které tam už jsou",
      "with --export: replace files that are there already" },
    { Msg::HelpLibraryRename, "přejmenuje knihu nebo svitek NAME (kopii, kterou server ukazuje)\ni s předmětem na --to",
      "rename the book or scroll NAME (the copy the server shows) and its item\nto --to" },
    { Msg::HelpLibraryMove, "přesune knihu nebo svitek NAME s předmětem do souboru --to\n(pod CESTOU; nový se založí)",
      "move the book or scroll NAME and its item into the file --to (below\nthe folder; a new one is made)" },
    { Msg::HelpLibraryRetitle, "dá knize NAME nový --title a/nebo --author",
      "give the book NAME a new --title and/or --author" },
    { Msg::HelpLibraryRemoveHidden, "vyjme každou kopii, kterou server nikdy neukáže (zakrývá ji pozdější)",
      "take out every copy the server never shows (a later one hides it)" },
    { Msg::HelpLibraryRenumber, "přečísluje řadu podle vzoru PATTERN (Kniha_{NNN}_kestrin) od 1,\nbez mezer",
      "renumber the series of PATTERN (Kniha_{NNN}_kestrin) from 1, closing\nthe gaps" },
    { Msg::HelpLibraryTo, "s --rename nové jméno, s --move cílový soubor",
      "with --rename the new name, with --move the target file" },
    { Msg::HelpLibraryTitle, "s --retitle nový název", "with --retitle the new title" },
    { Msg::HelpLibraryAuthor, "s --retitle nový autor", "with --retitle the new author" },
    { Msg::HelpLibraryDryRun, "jen vypíše, co by se kam zapsalo; nic nezmění",
      "only print what would be written where; change nothing" },
    { Msg::HelpLibraryAt,
      "s --rename, --move, --retitle kopie na tomto místě výpisu, třeba\nskrytá, ne ta, kterou server ukazuje",
      "with --rename, --move, --retitle the copy at this place of the listing\n(a hidden one, say), not the one the "
      "server shows" },
    { Msg::HelpExtractHead, R"(Použití: quillmark-cli extract [volby] SOUBOR JMÉNO
Vypíše text knihy nebo svitku JMÉNO (jakkoli velkými písmeny; když ho mají obě, nejdřív
knihu) ze souboru skriptů na standardní výstup, s konci řádků CR LF, i za posledním
řádkem. Konec řádku v knize pochází ze zalomení tam, kde by se první slovo dalšího řádku
na řádek v šířce knihy nevešlo: stane se z něj zase mezera. Každý jiný konec řádku je
autorův a zůstane, takže krátké, odsazené i prázdné řádky se vrátí, jak byly napsány,
a nové formátování textu s nastavením knihy dá týž skript. Řádky svitku zůstanou, jak jsou.
)",
      R"(Usage: quillmark-cli extract [options] FILE NAME
Writes the text of the book or scroll NAME (any case; a book first when both have it) of a
script file to standard output, with CR LF line breaks, the last line ended by one too. A
line break of a book is the wrap's where the next line's first word would not have fitted
on the line at the book's width: it becomes a space again. Every other break is the
author's and stays, so short lines, indented lines and empty lines come back as written,
and formatting the text again with the book's settings gives the same script. A scroll's
lines come as they are.
)" },
    { Msg::HelpExtractTail, R"(
Soubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý
vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby nebo není kniha ani svitek
JMÉNO, 3 server soubor vynechá.
)",
      R"(
The file is read as the server reads it (lines end at LF only); from a file the server skips whole
(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) nothing is extracted.

Exit status: 0 done, 1 the file could not be read, 2 bad options or no book or scroll NAME,
3 the server skips the file.
)" },
    { Msg::HelpExtractWidth,
      "šířka řádku knihy v pixelech, s jakou vznikla (110; se sphere-x nebo\n"
      "--client-layout v pixelech písma dnešního klienta: 147)",
      "the book's line width in pixels, as it was made (110; in pixels of\n"
      "today's client's font with sphere-x or --client-layout: 147)" },
    { Msg::HelpExtractTarget,
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250,\n"
      "za každou sekcí stránky prázdný řádek) nebo sphere-x (knihy v UTF-8,\n"
      "svitky ve Windows-1252). Bez ní: sphere-x, když je text knih v UTF-8\n"
      "s písmeny mimo ASCII, nebo, když takové nemá, když se předmět otevírá\n"
      "přes ON=@DClick; jinak sphere-055",
      "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250, an empty line after each page section) or sphere-x\n"
      "(books in UTF-8, scrolls in Windows-1252). Without it: sphere-x when\n"
      "the books' text is UTF-8 with letters beyond ASCII, or, with none\n"
      "such, when an item opens with ON=@DClick; else sphere-055" },
    { Msg::HelpExtractClientLayout, "se sphere-055: kniha je zalomená v písmu dnešního klienta",
      "with sphere-055: the book was wrapped in today's client's font" },
    { Msg::HelpExtractOutputEncoding, "utf-8 (výchozí) nebo windows-1250 (písmena, která nemá, co nejpodobněji)",
      "utf-8 (default) or windows-1250 (letters it lacks by the best fit)" },
    { Msg::HelpPreviewHead, R"(Použití: quillmark-cli preview SOUBOR.scp JMÉNO [volby]
Ukáže knihu nebo svitek JMÉNO (jakkoli velkými písmeny) ze souboru skriptů tak, jak ho herní
server pošle hráči, v UTF-8: před každou stranou knihy řádek "Strana N/M", pak řádky strany;
svitek je jeden list, jen jeho řádky. Strana, kterou server ukončí dřív na řádku začínajícím
"[", ukáže jen to, co hráč dostane; poznámka na standardním chybovém výstupu řekne, co se ztratí.
Pro dnešní server (sphere-x, nebo s --client-layout) jsou strany knihy ty, které ukáže dnešní
klient: řádky znovu rozloží ve svém písmu, 8 na stranu; strana, kterou ukáže jinak, než ji má
skript, má za nadpisem "*".
)",
      R"(Usage: quillmark-cli preview FILE.scp NAME [options]
Shows the book or scroll NAME (any case) of a script file the way the game server will send
it to the player, in UTF-8: a line "Strana N/M" before each page of a book, then the page's
lines; a scroll is one sheet, its lines alone. A page the server ends early at a line that
begins with "[" shows only what the player gets; a note on standard error says what is lost.
For today's server (sphere-x, or with --client-layout) a book's pages are the ones today's
client shows: it lays the lines out again in its own font, 8 to a page; a page it shows
otherwise than the script has it is marked "*" after its heading.
)" },
    { Msg::HelpPreviewTail, R"(
Soubor, který server celý vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000
bajtů), neukáže nic.

Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo v souboru
není kniha ani svitek JMÉNO, 3 server soubor vynechá.
)",
      R"(
A file the server skips whole (a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) shows
nothing.

Exit status: 0 done, 1 a file could not be read or written, 2 bad options or no book or
scroll NAME in the file, 3 the server skips the file.
)" },
    { Msg::HelpGroupOptions, "Volby", "Options" },
    { Msg::HelpPreviewPage, "jen strana N (s --png: dvojstrana, na které je)",
      "only page N (with --png: the spread that shows it)" },
    { Msg::HelpPreviewPng,
      "nakreslí otevřenou knihu (nebo svitek) i do obrázku, jak ji ukazuje\n"
      "okno; displej není potřeba",
      "also draw the open book (or the scroll) into a picture, as the window\n"
      "shows it; no display is needed" },
    { Msg::HelpPreviewWidth, "vyznačí v obrázku řádky širší než N pixelů (šířka řádku zalomení)",
      "mark lines wider than N pixels in the picture (the wrap's line width)" },
    { Msg::HelpPreviewTarget,
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
      "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
      "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
      "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055.\n"
      "(\"--encoding windows-1250|utf-8\", její starší podoba, znamená\n"
      "sphere-055 nebo sphere-x.)",
      "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
      "Without it: sphere-x when the books' text is UTF-8 with letters\n"
      "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
      "else sphere-055. (\"--encoding windows-1250|utf-8\", its older\n"
      "spelling, names sphere-055 or sphere-x.)" },
    { Msg::HelpPreviewClientLayout,
      "se sphere-055: ukáže strany knihy tak, jak je rozloží dnešní klient\n"
      "(sphere-x vždy)",
      "with sphere-055: show a book's pages as today's client lays them out\n"
      "(sphere-x always does)" },
    { Msg::HelpPreviewClientFonts,
      "herní složka hráče: rozloží strany v jejím unifont1.mul (nebo\n"
      "unifont.mul) a nakreslí je jeho znaky",
      "the player's game folder: lay pages out in its unifont1.mul (or\n"
      "unifont.mul), and draw them in its glyphs" },

    { Msg::RecordDamaged, "Soubor „{1}“ je poškozený: je kratší než jeden záznam ({2} bajtů).",
      "The file \"{1}\" is damaged: it is shorter than one record ({2} bytes)." },
    { Msg::RecordsFolderUncreatable, "Složku „{1}“ nelze vytvořit.", "The folder \"{1}\" cannot be made." },
    { Msg::RecordFileTooLarge, "„{1}“ není soubor záznamů (je příliš velký).",
      "\"{1}\" is no record file (it is too large)." },
    { Msg::FileNameHasSeparator, "Jméno souboru „{1}“ nesmí obsahovat oddělovač složek (/ nebo \\).",
      "The file name \"{1}\" must not hold a folder separator (/ or \\)." },
    { Msg::FileNameRefused, "Jméno souboru „{1}“ systém souborů nepřijme.",
      "The file system does not take the file name \"{1}\"." },
    { Msg::PropertyLibraryUnread, "Knihovnu „{1}“ se nepodařilo načíst; zůstává beze změny.",
      "The library \"{1}\" could not be read; it stays as it was." },
    { Msg::PropertyLibraryFull, "Knihovna je plná (100 klíčů)", "The library is full (100 keys)" },
    { Msg::LibraryRecordWrongSize, "Soubor „{1}“ není knihovna vlastností: má {2} bajtů, knihovna přesně {3}.",
      "The file \"{1}\" is no property library: it holds {2} bytes, a library exactly {3}." },
    { Msg::LibraryTooManyRows, "Knihovna má 13 řádků vlastností, řádků je {1}.",
      "The library holds 13 property rows; there are {1} lines." },
    { Msg::LibraryValueTooLong, "Řádek „{1}“ se do knihovny nevejde: hodnota má nejvýš 100 znaků.",
      "The line \"{1}\" does not fit the library: a value holds at most 100 characters." },
};

// Catches an enumerator added without its row, or a row without its enumerator: one row short, the
// last message would be looked up past the end of the table. It compares counts only, so two
// swapped rows still compile and each message would then show the other's text. A new message
// therefore needs its enumerator and its row at the same position, with Count kept as the last
// enumerator.
static_assert(std::size(kMessages) == static_cast<std::size_t>(Msg::Count), "one row for every message");

} // namespace

// Gives read access to the whole table, both wordings of every row, for code that has to walk
// through all messages instead of looking one up. The rows come in table order, which is also the
// order of the ids, so the index of an entry is the number of its message.
std::span<const MessageText> messageCatalogue()
{
    // The span takes its length from the array type, so it follows the table when rows are added.
    // It copies nothing, and it stays valid for the whole run because the table has static
    // storage.
    return kMessages;
}

// Looks up the raw wording of a message, with its placeholders still in it; formatMessage fills
// them. The lookup is a plain array access with no search, which is what makes the row order
// matter. The id has to be a real message: Msg::Count is the number of rows and so lies one past
// the last of them.
std::string_view messageText(Msg id, Language language)
{
    // The enumerator's value is the row number: the first message, Quoted, is row 0. The id stored
    // in the row is not consulted here, so it does not correct a row that stands in the wrong
    // place.
    const MessageText& text = kMessages[static_cast<std::size_t>(id)];
    // Czech is tested for and everything else falls to English, so a third language would show
    // English until it gets a column and a case here. The returned view points at a string
    // literal, so a caller may keep it without copying and a later change of language does not
    // affect it.
    return language == Language::Czech ? text.czech : text.english;
}

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    // The result is collected in a string of its own and the pattern is never changed. The
    // argument views therefore have to stay valid only until the function returns.
    std::string text;
    // A first guess that spares most of the growing, not a limit: each placeholder frees three
    // bytes and an argument may need many more, in which case the string grows as usual.
    text.reserve(pattern.size());
    // Going byte by byte is sound for UTF-8 patterns: every byte of a multi-byte character such as
    // "„" or "ř" is 0x80 or above, so none can be mistaken for a brace or a digit, and copying the
    // bytes in order keeps each character whole. The test i + 2 < size keeps the look-ahead inside
    // the pattern. In the three-byte pattern "{1}" it holds for i = 0, as 2 < 3, while a "{" among
    // the last two bytes is copied as plain text.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "{N}" with a digit 1-9 and an argument for it; anything else ("{NNN}" of a name pattern) stays.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1'
            && pattern[i + 1] <= '9') {
            // Placeholders count from 1 and arguments from 0, so "{1}" gives 0 and "{9}" gives 8.
            // The digit test above keeps the subtraction from going below zero and sets the limit
            // of nine arguments that a pattern can reach.
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                // An initializer_list has no index operator, but its elements lie in one array, so
                // begin() can be indexed once n is known to be in range. The argument goes into
                // the result and not back into the pattern, so it is not scanned again: a file
                // named "{2}.scp" passed as the first argument keeps its name and does not pull in
                // the second. Its bytes are added unchanged, so any quoting or change of encoding
                // has to be done before the call.
                text += args.begin()[n];
                // Moves on by two only, because the loop's own ++i makes the third step. For "{1}:
                // not a folder" i goes from 0 to 2, the closing brace, and the loop then takes it
                // to 3, the colon. Adding three here would swallow the character after the
                // placeholder.
                i += 2;
                // Skips the plain copy below; without it the closing brace, where i now stands,
                // would be added after the argument.
                continue;
            }
        }
        // Copies a single byte, even when a "{" has just failed the test, so the scan goes on with
        // the very next byte and can still find a placeholder there: "{{1}" gives "{" followed by
        // the first argument. This is how MendPatternNoRun can show "Kniha_{NNN}_kestrin"
        // literally and have its {1} filled in the same text. "{0}" and "{10}" stay as they are
        // too. There is no escape sign, so a pattern cannot show "{1}" itself once a first
        // argument is given.
        text += pattern[i];
    }
    // Holds the pattern and the arguments and nothing more: no full stop, prefix or line break is
    // added. Some rows depend on that, being pieces of a longer text, such as "; it has: " with
    // its blank at the end, while the help texts bring their own line breaks.
    return text;
}

// Makes a message in a language the caller names, without reading or changing the current one, so
// the result depends on the arguments alone. With English, FileMissing and "a.scp" it gives: The
// file "a.scp" does not exist. The arguments are the same for both languages, and numbers have to
// be turned into text before the call.
std::string message(Language language, Msg id, std::initializer_list<std::string_view> args)
{
    // The view from messageText can be passed straight on, since it points into the constant
    // table, and the string that comes back owns its own copy of everything.
    return formatMessage(messageText(id, language), args);
}

// The form for code that is not told a language, such as the checks and the file functions below
// the window and the command line. It gives Czech wording until setMessageLanguage has been
// called, so the language has to be set before the first message that should come out in English.
std::string message(Msg id, std::initializer_list<std::string_view> args)
{
    // The language is read anew for each message and fixed in the text that results: a later
    // setMessageLanguage changes the messages made after it, not the strings already handed out. A
    // text put together from several calls is in one language only if the setting does not change
    // between them.
    return message(messageLanguage(), id, args);
}

} // namespace qm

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
};

static_assert(std::size(kMessages) == static_cast<std::size_t>(Msg::Count), "one row for every message");

} // namespace

std::span<const MessageText> messageCatalogue()
{
    return kMessages;
}

std::string_view messageText(Msg id, Language language)
{
    const MessageText& text = kMessages[static_cast<std::size_t>(id)];
    return language == Language::Czech ? text.czech : text.english;
}

std::string formatMessage(std::string_view pattern, std::initializer_list<std::string_view> args)
{
    std::string text;
    text.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "{N}" with a digit 1-9 and an argument for it; anything else ("{NNN}" of a name pattern) stays.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1'
            && pattern[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                text += args.begin()[n];
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

std::string message(Language language, Msg id, std::initializer_list<std::string_view> args)
{
    return formatMessage(messageText(id, language), args);
}

std::string message(Msg id, std::initializer_list<std::string_view> args)
{
    return message(messageLanguage(), id, args);
}

} // namespace qm

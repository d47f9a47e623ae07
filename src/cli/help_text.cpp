/*
 * Translates the command line's help by using the English text itself as the key into a fixed
 * table of English and Czech pairs. A lookup in English returns its argument untouched; in another
 * language it scans the table and returns the Czech form. A text without an entry is still shown,
 * in English, and is remembered once in a list that a second function hands out. The table is
 * constant and read without a lock, while the list is shared by both functions and guarded by one
 * mutex. The list fills only as texts are asked for, so it has to be read after the help in
 * question has been looked up.
 */
#include "cli/help_text.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "text/language.h"

namespace qm::cli {

namespace {

// One row of the table. Rows are filled by position and both fields have the same type, so a
// swapped pair would still compile: the Czech text would become the key, the English one would no
// longer be found, and the lookup would fall back to English. The views point at string literals,
// which live as long as the program, so a row owns nothing and its text can be returned without a
// copy.
struct HelpText {
    // The key, compared byte for byte with what the caller passes, including line breaks, quotes
    // and trailing punctuation. Changing a text where it is used means changing it here in the
    // same way, or its translation is lost. Adjacent literals are joined with nothing between
    // them, so each line break has to be spelled as \n and each space at a join has to stand
    // inside the quotes. The whole text counts, not its start: three rows open with "the client
    // that reads the texts: sphere-055" and differ only further on.
    std::string_view english;
    // Returned exactly as written, so the line breaks at its start and end have to match the
    // English ones for the help to keep its layout: a usage head ends with \n in both forms, a
    // closing text starts with \n in both, and an option's description ends without one. The
    // number of lines inside may differ; the shared description of the clients takes five lines in
    // English and four in Czech. A text that reads the same in both languages, such as "(Knihy)",
    // still has its row, which keeps it from being listed as missing.
    std::string_view czech;
};

// The English text exactly as the tables and heads have it, then its Czech form. Option names,
// values, file names and script words stay as they are in both.
constexpr HelpText kHelpTexts[] = {
    // The overview (cli.cpp).
    { "Usage: quillmark-cli COMMAND [options] [FILE]\n"
      "Turns prose into Sphere scripts for the game and works with script files.\n\nCommands:\n",
      "Použití: quillmark-cli PŘÍKAZ [volby] [SOUBOR]\n"
      "Převádí text na skripty Sphere pro hru a pracuje se soubory skriptů.\n\nPříkazy:\n" },
    { "\n\"quillmark-cli COMMAND --help\" describes one command and its options;\n"
      "\"quillmark-cli --version\" prints the version.\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 bad options or a text the\n"
      "program refuses.\n",
      "\n\"quillmark-cli PŘÍKAZ --help\" popíše jeden příkaz a jeho volby;\n"
      "\"quillmark-cli --version\" vypíše verzi.\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo text,\n"
      "který program odmítne.\n" },
    { "turn a text into a book script", "převede text na skript knihy" },
    { "turn a text into a scroll script", "převede text na skript svitku" },
    { "check script files the way the server reads them", "zkontroluje soubory skriptů tak, jak je čte server" },
    { "list the books and scrolls of a script file", "vypíše knihy a svitky souboru skriptů" },
    { "list every book and scroll of a shard, as the server loads them",
      "vypíše všechny knihy a svitky shardu tak, jak je server načte" },
    { "write the text of a book or scroll of a script file", "vypíše text knihy nebo svitku ze souboru skriptů" },
    { "show a book or scroll of a script as the player gets it",
      "ukáže knihu nebo svitek ze skriptu tak, jak je dostane hráč" },

    // Shared by the tables.
    { "needs a value", "potřebuje hodnotu" },
    { "Options", "Volby" },
    { "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
      "Without it: sphere-x when the books' text is UTF-8 with letters\n"
      "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
      "else sphere-055",
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
      "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
      "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
      "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055" },

    // book and scroll (make_script.cpp).
    { "Usage: quillmark-cli book [options] [FILE]\n"
      "       quillmark-cli book --add-to SCRIPT [options] TEXT... | FOLDER\n"
      "       quillmark-cli scroll [options] [FILE]\n"
      "Turns prose into a script for the game: a book (word-wrapped pages, a header and an item\n"
      "definition) or a scroll. FILE, or standard input when it is absent or \"-\", is the source text;\n"
      "the line break that ends its last line ends that line and starts no other.\n",
      "Použití: quillmark-cli book [volby] [SOUBOR]\n"
      "         quillmark-cli book --add-to SKRIPT [volby] TEXT... | SLOŽKA\n"
      "         quillmark-cli scroll [volby] [SOUBOR]\n"
      "Převede text na skript pro hru: knihu (stránky zalomené po slovech, hlavičku a definici\n"
      "předmětu) nebo svitek. Zdrojový text je SOUBOR, nebo standardní vstup, když chybí nebo je\n"
      "\"-\"; konec řádku za posledním řádkem ten řádek ukončí a žádný další nezačne.\n" },
    { "\nThe script is checked the way the server reads it; findings go to standard error as\n"
      "DESTINATION:LINE: message. A fatal finding (the server would lose more than the line) stops\n"
      "the command before anything is written, unless --fix made the script safe.\n\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 bad options, a text the\n"
      "program refuses, a fatal finding, or an add refused for old definitions.\n"
      "Example:\n"
      "  printf 'Once upon a time there was a quill.' | quillmark-cli book --title \"Quill\" --lines 8\n",
      "\nSkript se zkontroluje tak, jak ho čte server; nálezy jdou na standardní chybový výstup jako\n"
      "CÍL:ŘÁDEK: zpráva. Chyba (server by ztratil víc než ten řádek) příkaz zastaví dřív, než se\n"
      "cokoli zapíše, pokud skript nezajistila volba --fix.\n\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby, text, který\n"
      "program odmítne, chyba ve skriptu, nebo odmítnuté přidání kvůli starým definicím.\n"
      "Příklad:\n"
      "  printf 'Byl jednou jeden brk.' | quillmark-cli book --title \"Brk\" --lines 8\n" },
    { "Input and output", "Vstup a výstup" },
    { "Book options", "Volby knihy" },
    { "Scroll options", "Volby svitku" },
    { "Both", "Obojí" },
    { "sphere-055 (default): Sphere 0.55-1.00 and the clients of that time;\n"
      "sphere-x: today's maintained server and client (books in UTF-8,\n"
      "scrolls in Windows-1252, LF line ends, the \"ON=@DClick\" trigger)",
      "sphere-055 (výchozí): Sphere 0.55-1.00 a klienti té doby;\n"
      "sphere-x: dnešní udržovaný server a klient (knihy v UTF-8, svitky\n"
      "ve Windows-1252, konce řádků LF, spouštěč \"ON=@DClick\")" },
    { "auto (default), utf-8 or windows-1250", "auto (výchozí), utf-8 nebo windows-1250" },
    { "write the script to FILE instead of standard output",
      "zapíše skript do souboru FILE místo na standardní výstup" },
    { "windows-1250 (default) or utf-8; only with --target sphere-055",
      "windows-1250 (výchozí) nebo utf-8; jen s --target sphere-055" },
    { "strip diacritics from every input text first", "nejdřív odstraní diakritiku ze všech vstupních textů" },
    { "add the script at the top of an existing script file; refused when\n"
      "the file already defines one of its books, items or scrolls (the\n"
      "server would keep using the old one)\n"
      "With several texts, or a folder of *.txt, a book each: named by a\n"
      "numbered --script (Kniha_{NNN}_kestrin) from the next number free in\n"
      "FILE, titled by its first line (or its file name); one write for all,\n"
      "nothing written when one is refused",
      "přidá skript na začátek existujícího souboru skriptů; odmítne, když\n"
      "soubor už definuje některou z jeho knih, předmětů nebo svitků (server\n"
      "by dál používal tu starou)\n"
      "S několika texty nebo složkou *.txt kniha z každého: jméno podle\n"
      "číslovaného --script (Kniha_{NNN}_kestrin) od dalšího volného čísla\n"
      "v FILE, název z prvního řádku (nebo ze jména souboru); vše jedním\n"
      "zápisem, nic se nezapíše, když jeden text odmítne" },
    { "with --add-to: take the old definitions out in the same rewrite",
      "s --add-to: staré definice odstraní v témž přepsání" },
    { "with --add-to: add all the same, leaving the old ones in the file",
      "s --add-to: přidá i tak a staré v souboru nechá" },
    { "write a new script file ending with \"[eof]\"", "zapíše nový soubor skriptů zakončený \"[eof]\"" },
    { "with --new: replace an existing file", "s --new: přepíše existující soubor" },
    { "give lines the server would misread their safe form: a leading \"[\"\n"
      "and its \"]\" become round brackets, over-long lines are broken",
      "dá řádkům, které by server přečetl špatně, bezpečnou podobu: \"[\" na\n"
      "začátku a jeho \"]\" se změní v kulaté závorky, dlouhé řádky se rozdělí" },
    { "line width in pixels (110)", "šířka řádku v pixelech (110)" },
    { "lines per page (5)", "řádků na stránku (5)" },
    { "script name (Kniha_001_kestrin)", "jméno skriptu (Kniha_001_kestrin)" },
    { "book title (Bezejmeny)", "název knihy (Bezejmeny)" },
    { "author (Bezejmeny)", "autor (Bezejmeny)" },
    { "item look, written as \"ID=\" ID (i_book_lg)", "vzhled předmětu, zapsaný jako \"ID=\" ID (i_book_lg)" },
    { "MORE1 value (the script name)", "hodnota MORE1 (jméno skriptu)" },
    { "add the \"ON=@userDCLICK\" line", "přidá řádek \"ON=@userDCLICK\"" },
    { "scroll number (0001)", "číslo svitku (0001)" },
    { "(Knihy)", "(Knihy)" },
    { "(Numenor Knihy)", "(Numenor Knihy)" },
    { "(Kralove Numeronu (orig))", "(Kralove Numeronu (orig))" },
    { "a property line, key immediately followed by value; up to 13",
      "řádek vlastnosti, klíč a hned za ním hodnota; nejvýš 13" },

    // check.
    { "Usage: quillmark-cli check [--target T] PATH...\n"
      "Checks script files the way the game server reads them. A PATH is a script file, or a folder\n"
      "whose .scp files (any case, every subfolder) are all checked. Every finding is printed as\n"
      "FILE:LINE: error|warning: message. Of each kind of finding in a file the first ten are\n"
      "printed, then one line that counts the rest and names the first of them.\n",
      "Použití: quillmark-cli check [--target T] CESTA...\n"
      "Zkontroluje soubory skriptů tak, jak je čte herní server. CESTA je soubor skriptů, nebo\n"
      "složka, jejíž soubory .scp (jakkoli velkými písmeny, ve všech podsložkách) se zkontrolují.\n"
      "Každý nález se vypíše jako SOUBOR:ŘÁDEK: chyba|varování: zpráva. Z každého druhu nálezu v\n"
      "souboru se vypíše prvních deset, pak jeden řádek, který zbylé spočítá a ukáže na první z nich.\n" },
    { "sphere-055 (default) or sphere-x: the server generation the files are for\n"
      "(sphere-x reads book texts as UTF-8)",
      "sphere-055 (výchozí) nebo sphere-x: generace serveru, pro kterou soubory\n"
      "jsou (sphere-x čte texty knih jako UTF-8)" },
    { "needs sphere-055 or sphere-x", "potřebuje sphere-055 nebo sphere-x" },
    { "\nExit status: 0 no fatal finding, 3 a fatal finding (the server would lose more than the\n"
      "line), 1 a file could not be read, 2 bad options.\n",
      "\nNávratový kód: 0 žádná chyba, 3 chyba (server by ztratil víc než ten řádek), 1 soubor\n"
      "nešlo přečíst, 2 chybné volby.\n" },

    // list.
    { "Usage: quillmark-cli list [options] FILE\n"
      "Lists the books and scrolls of a script file, one a line, the fields separated by tabs:\n"
      "kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),\n"
      "in UTF-8. A name the file defines twice is listed once, as the server uses it (the later\n"
      "definition). Line ends are read as an add writes them (CR, LF and CR LF all end a line).\n",
      "Použití: quillmark-cli list [volby] SOUBOR\n"
      "Vypíše knihy a svitky souboru skriptů, jednu na řádek, pole oddělená tabulátory: druh\n"
      "(book nebo scroll), jméno, počet stran (- u svitku), název, autor (u svitku prázdný),\n"
      "v UTF-8. Jméno, které soubor definuje dvakrát, se vypíše jednou, tak, jak ho server\n"
      "použije (pozdější definice). Konce řádků se čtou tak, jak je zapisuje přidání (CR, LF\n"
      "i CR LF ukončí řádek).\n" },
    { "\nThe file is read as the server reads it (lines end at LF only); a file the server skips whole\n"
      "(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) lists nothing.\n\n"
      "Exit status: 0 done, 1 the file could not be read, 2 bad options, 3 the server skips the file.\n",
      "\nSoubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý\n"
      "vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.\n\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby, 3 server soubor vynechá.\n" },

    // library.
    { "Usage: quillmark-cli library [options] PATH\n"
      "Lists every book and scroll of a shard's library, one a line, the fields separated by tabs:\n"
      "kind (book or scroll), name, pages (- for a scroll), title, author (empty for a scroll),\n"
      "file:line (below PATH), what the server does with it (shown; hidden FILE:LINE when a copy\n"
      "read later replaces it; not-loaded when the server never loads its file) and the number of\n"
      "server check findings, in UTF-8.\n\n"
      "PATH is the server's folder (the one holding sphere.ini): its files are taken in the order\n"
      "the server loads them (the [RESOURCES] of spheretables.scp, then the ScpFiles= folder). Any\n"
      "other folder: every *.scp below it, in the byte order of the path (the order is assumed).\n",
      "Použití: quillmark-cli library [volby] CESTA\n"
      "Vypíše všechny knihy a svitky knihovny shardu, jednu na řádek, pole oddělená tabulátory:\n"
      "druh (book nebo scroll), jméno, počet stran (- u svitku), název, autor (u svitku prázdný),\n"
      "soubor:řádek (pod CESTOU), co s ní server udělá (shown; hidden SOUBOR:ŘÁDEK, když ji\n"
      "nahradí kopie načtená později; not-loaded, když server její soubor nikdy nenačte) a počet\n"
      "nálezů kontroly, v UTF-8.\n\n"
      "CESTA je složka serveru (ta se sphere.ini): její soubory se berou v pořadí, v jakém je\n"
      "server načítá ([RESOURCES] ze spheretables.scp, pak složka ScpFiles=). Jiná složka:\n"
      "všechny *.scp pod ní v bajtovém pořadí cesty (pořadí je předpokládané).\n" },
    { "only the books and scrolls whose title, author, name or text holds\n"
      "TEXT, regardless of case and diacritics (\"kun\" finds \"Kůň\")",
      "jen knihy a svitky, jejichž název, autor, jméno nebo text obsahuje\n"
      "TEXT, bez ohledu na velikost písmen a diakritiku (\"kun\" najde \"Kůň\")" },
    { "only names defined more than once (every copy)", "jen jména definovaná víckrát (každou kopii)" },
    { "one JSON document instead of lines: the entries (without their text)\n"
      "and the files; a byte of a path that is not UTF-8 comes as \\udcXX",
      "jeden dokument JSON místo řádků: položky (bez textu) a soubory;\n"
      "bajt cesty, který není UTF-8, se zapíše jako \\udcXX" },
    { "print the next free name of PATTERN across the library and nothing\n"
      "else: Kniha_NNN (the last run of capital N) or Kniha_{NNN}_kestrin",
      "vypíše jen další volné jméno podle vzoru PATTERN v celé knihovně:\n"
      "Kniha_NNN (poslední řada velkých N) nebo Kniha_{NNN}_kestrin" },
    { "write every book the server shows to DIR as NAME.txt in UTF-8: the\n"
      "title and the author on top, a blank line, the text",
      "zapíše každou knihu, kterou server ukáže, do složky DIR jako NAME.txt\n"
      "v UTF-8: nahoře název a autor, prázdný řádek, text" },
    { "with --export: replace files that are there already", "s --export: přepíše soubory, které tam už jsou" },
    { "\nFiles the server never loads are named on standard error, with the reason.\n\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 bad options, 3 a name is hidden\n"
      "by another copy or a file is never loaded.\n",
      "\nSoubory, které server nikdy nenačte, se vypíšou na standardní chybový výstup i s důvodem.\n\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby, 3 jméno\n"
      "zakrývá jiná kopie nebo se některý soubor nikdy nenačte.\n" },

    // extract.
    { "Usage: quillmark-cli extract [options] FILE NAME\n"
      "Writes the text of the book or scroll NAME (any case; a book first when both have it) of a\n"
      "script file to standard output, with CR LF line breaks, the last line ended by one too. A\n"
      "line break of a book is the wrap's where the next line's first word would not have fitted\n"
      "on the line at the book's width: it becomes a space again. Every other break is the\n"
      "author's and stays, so short lines, indented lines and empty lines come back as written,\n"
      "and formatting the text again with the book's settings gives the same script. A scroll's\n"
      "lines come as they are.\n",
      "Použití: quillmark-cli extract [volby] SOUBOR JMÉNO\n"
      "Vypíše text knihy nebo svitku JMÉNO (jakkoli velkými písmeny; když ho mají obě, nejdřív\n"
      "knihu) ze souboru skriptů na standardní výstup, s konci řádků CR LF, i za posledním\n"
      "řádkem. Konec řádku v knize pochází ze zalomení tam, kde by se první slovo dalšího řádku\n"
      "na řádek v šířce knihy nevešlo: stane se z něj zase mezera. Každý jiný konec řádku je\n"
      "autorův a zůstane, takže krátké, odsazené i prázdné řádky se vrátí, jak byly napsány,\n"
      "a nové formátování textu s nastavením knihy dá týž skript. Řádky svitku zůstanou, jak jsou.\n" },
    { "the book's line width in pixels, as it was made (110)", "šířka řádku knihy v pixelech, s jakou vznikla (110)" },
    { "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250, an empty line after each page section) or sphere-x\n"
      "(books in UTF-8, scrolls in Windows-1252). Without it: sphere-x when\n"
      "the books' text is UTF-8 with letters beyond ASCII, or, with none\n"
      "such, when an item opens with ON=@DClick; else sphere-055",
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250,\n"
      "za každou sekcí stránky prázdný řádek) nebo sphere-x (knihy v UTF-8,\n"
      "svitky ve Windows-1252). Bez ní: sphere-x, když je text knih v UTF-8\n"
      "s písmeny mimo ASCII, nebo, když takové nemá, když se předmět otevírá\n"
      "přes ON=@DClick; jinak sphere-055" },
    { "utf-8 (default) or windows-1250 (letters it lacks by the best fit)",
      "utf-8 (výchozí) nebo windows-1250 (písmena, která nemá, co nejpodobněji)" },
    { "\nThe file is read as the server reads it (lines end at LF only); from a file the server skips whole\n"
      "(a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) nothing is extracted.\n\n"
      "Exit status: 0 done, 1 the file could not be read, 2 bad options or no book or scroll NAME,\n"
      "3 the server skips the file.\n",
      "\nSoubor se čte tak, jak ho čte server (řádky končí jen na LF); ze souboru, který server celý\n"
      "vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000 bajtů), se nevypíše nic.\n\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst, 2 chybné volby nebo není kniha ani svitek\n"
      "JMÉNO, 3 server soubor vynechá.\n" },

    // preview.
    { "Usage: quillmark-cli preview FILE.scp NAME [options]\n"
      "Shows the book or scroll NAME (any case) of a script file the way the game server will send\n"
      "it to the player, in UTF-8: a line \"Strana N/M\" before each page of a book, then the page's\n"
      "lines; a scroll is one sheet, its lines alone. A page the server ends early at a line that\n"
      "begins with \"[\" shows only what the player gets; a note on standard error says what is lost.\n",
      "Použití: quillmark-cli preview SOUBOR.scp JMÉNO [volby]\n"
      "Ukáže knihu nebo svitek JMÉNO (jakkoli velkými písmeny) ze souboru skriptů tak, jak ho herní\n"
      "server pošle hráči, v UTF-8: před každou stranou knihy řádek \"Strana N/M\", pak řádky strany;\n"
      "svitek je jeden list, jen jeho řádky. Strana, kterou server ukončí dřív na řádku začínajícím\n"
      "\"[\", ukáže jen to, co hráč dostane; poznámka na standardním chybovém výstupu řekne, co se ztratí.\n" },
    { "only page N (with --png: the spread that shows it)", "jen strana N (s --png: dvojstrana, na které je)" },
    { "also draw the open book (or the scroll) into a picture, as the window\n"
      "shows it; no display is needed",
      "nakreslí otevřenou knihu (nebo svitek) i do obrázku, jak ji ukazuje\n"
      "okno; displej není potřeba" },
    { "mark lines wider than N pixels in the picture (the wrap's line width)",
      "vyznačí v obrázku řádky širší než N pixelů (šířka řádku zalomení)" },
    { "the client that reads the texts: sphere-055 (books and scrolls in\n"
      "Windows-1250) or sphere-x (books in UTF-8, scrolls in Windows-1252).\n"
      "Without it: sphere-x when the books' text is UTF-8 with letters\n"
      "beyond ASCII, or, with none such, when an item opens with ON=@DClick;\n"
      "else sphere-055. (\"--encoding windows-1250|utf-8\", its older\n"
      "spelling, names sphere-055 or sphere-x.)",
      "klient, který texty čte: sphere-055 (knihy i svitky ve Windows-1250)\n"
      "nebo sphere-x (knihy v UTF-8, svitky ve Windows-1252). Bez ní:\n"
      "sphere-x, když je text knih v UTF-8 s písmeny mimo ASCII, nebo, když\n"
      "takové nemá, když se předmět otevírá přes ON=@DClick; jinak sphere-055.\n"
      "(\"--encoding windows-1250|utf-8\", její starší podoba, znamená\n"
      "sphere-055 nebo sphere-x.)" },
    { "\nA file the server skips whole (a NUL byte, a line over 4,096 bytes, over 5,000,000 bytes) shows\n"
      "nothing.\n\n"
      "Exit status: 0 done, 1 a file could not be read or written, 2 bad options or no book or\n"
      "scroll NAME in the file, 3 the server skips the file.\n",
      "\nSoubor, který server celý vynechá (bajt NUL, řádek nad 4 096 bajtů, víc než 5 000 000\n"
      "bajtů), neukáže nic.\n\n"
      "Návratový kód: 0 hotovo, 1 soubor nešlo přečíst nebo zapsat, 2 chybné volby nebo v souboru\n"
      "není kniha ani svitek JMÉNO, 3 server soubor vynechá.\n" },
};

// Guards g_missing and nothing else. Both functions below take it, and neither calls the other
// while holding it, which matters because locking a std::mutex twice from one thread is undefined.
// Code added under this lock must not call helpText or untranslatedHelpTexts.
std::mutex g_missingMutex;
// English texts that were asked for in another language and had no row, in the order they were
// first met, each held once. The strings are copies, so they stay valid when the caller's text is
// gone. Nothing here removes an entry, so the list covers the whole run of the process, and its
// size is bounded by the number of different texts that were missed.
std::vector<std::string> g_missing;

} // namespace

// Returns a view, never an owned string. Depending on the path taken it points either at the
// caller's own text or at a literal of the table, so the caller has to keep its argument alive for
// as long as it uses the result. For example, "needs a value" gives "potřebuje hodnotu" when
// messages are not in English; the same words with a full stop added match no row, come back as
// they are and are put on the missing list. The language is asked for on each call, so a change of
// language affects later lookups but not views already returned.
std::string_view helpText(std::string_view english)
{
    // The empty text has to leave here as well: no row has an empty key, so it would otherwise be
    // recorded as untranslated. Because English leaves before the scan, a run in English records
    // nothing, and an empty missing list says something about the table only when the lookups were
    // made in another language.
    if (english.empty() || messageLanguage() == Language::English)
        return english;
    // A plain scan from the top, so the order of the rows has no meaning for different keys, and
    // rows can stay grouped by command. If two rows had the same English text, the first would win
    // and the second would never be reached; one English text can therefore have only one Czech
    // form, whichever command shows it. No lock is needed, since the table is constexpr and cannot
    // change.
    const auto found = std::find_if(std::begin(kHelpTexts), std::end(kHelpTexts),
                                    [&](const HelpText& text) { return text.english == english; });
    // Any language other than English gets the Czech text, as a row has no third form. A further
    // language would need a field of its own and a choice here.
    if (found != std::end(kHelpTexts))
        return found->czech;
    // Taken only once a text is known to be missing, so lookups that succeed never wait for each
    // other. It has to cover both the search and the append below: with the lock released between
    // them, two threads could each find the same text absent and add it twice. The guard also
    // releases the mutex if the append throws for lack of memory.
    const std::lock_guard lock(g_missingMutex);
    // Keeps each missing text to one entry however often the help is printed: asking for the same
    // unknown text three times appends on the first call and finds it on the other two. The
    // comparison is by content, so equal texts at different addresses count as one.
    if (std::find(g_missing.begin(), g_missing.end(), english) == g_missing.end())
        g_missing.emplace_back(english);
    // This is the caller's view and not one into the copy just stored. A view into g_missing could
    // dangle after a later append, because growing the vector moves its strings, and a short
    // string may keep its characters inside the string object itself.
    return english;
}

// Gives a snapshot of the texts that have missed so far. An empty result does not prove the table
// complete: a text nobody has looked up, or one looked up only in English, is not counted. To
// check a set of help texts, switch the messages to Czech, pass each text through helpText, and
// only then call this. Calling it does not clear the list, so a second call returns the earlier
// entries again along with any new ones.
std::vector<std::string> untranslatedHelpTexts()
{
    // Needed for reading too, since another thread may be appending in helpText, and an append can
    // move the vector's storage while it is being copied.
    const std::lock_guard lock(g_missingMutex);
    // The copy is made before the guard is destroyed, so it is complete by the time the mutex is
    // released. Returning a reference instead would let the caller walk the list unguarded while
    // helpText adds to it.
    return g_missing;
}

} // namespace qm::cli

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs_CZ">
<context>
    <name>About</name>
    <message>
        <source>Quillmark 1.00
Program spojuje několik malých nástrojů, které si autor
napsal pro vlastní potřebu na serveru VALDREN; jádro
kompilátoru knih napsal jeho přítel. Pravopisné chyby
berte s humorem, autor a čeština nejsou velcí přátelé :o)</source>
        <translation>Quillmark 1.00
The program joins several small tools that its author wrote for his own use on the VALDREN server; a friend of his wrote the core of the book compiler. Take any spelling mistakes with a smile :o)</translation>
    </message>
    <message>
        <source>Vznikl především pro RP potřeby serveru Ultima Online
herní komunity:
VALDREN, shard Ultima Online</source>
        <translation>It was made above all for the role-play needs of the Ultima Online server of the game community:
VALDREN, an Ultima Online shard</translation>
    </message>
    <message>
        <source>Lze jej použít pro jakýkoli shard Ultima Online se
serverem Sphere 0.55 až 1.00 i novějším a také
s emulátorem Steam Engine.</source>
        <translation>It serves any Ultima Online shard that runs Sphere 0.55 to 1.00 or newer, and the Steam Engine emulator as well.</translation>
    </message>
    <message>
        <source>Jak na to ? </source>
        <translation>How to</translation>
    </message>
    <message>
        <source>Pár rad, díky kterým zvládne
nové knihy do hry vytvořit
opravdu každý.</source>
        <translation>A few tips, and anyone can make new books for the game.</translation>
    </message>
    <message>
        <source>Takže krok prvý     </source>
        <translation>Step one</translation>
    </message>
    <message>
        <source>Text knihy si napište v nějakém
externím editoru, třeba
v Poznámkovém bloku. Lepší je
editor, který hlídá pravopis;
doporučujeme některý svobodný
kancelářský balík.
Knihy pro Sphere 55i mohou
ponechat českou diakritiku.
Novější verze Sphere (99,0 až
1,00) s ní mají potíže, proto je
nutné text nejprve zbavit
diakritiky. Převodník diakritiky
je součástí programu: tlačítko
„Bez diakritiky“ pod textem.</source>
        <translation>Write the book’s text in an editor of your choice, Notepad for instance; one that checks the spelling is better, such as a free office suite. Books for Sphere 55i may keep Czech accented letters. Newer versions of Sphere (99.0 to 1.00) have trouble with them, so take the accents off first: the “No accents” button under the text does it.</translation>
    </message>
    <message>
        <source>Krok druhý</source>
        <translation>Step two</translation>
    </message>
    <message>
        <source>nastavení formátu skriptu </source>
        <translation>the script’s settings</translation>
    </message>
    <message>
        <source>Výchozí hodnoty stačí k tomu,
aby první kniha vznikla rychle.
Pokud si nejste jisti nějakou
hodnotou, přečtěte si nápovědu
daného prvku dole vlevo v okně
(stačí na prvek najet myší).</source>
        <translation>The default values make a first book quickly. When unsure of a value, read the hint of its field at the bottom left of the window (move the pointer over the field).</translation>
    </message>
    <message>
        <source>Krok Třetí</source>
        <translation>Step three</translation>
    </message>
    <message>
        <source>Vložte text do pole na straně
„Text“ vlevo. Vyplňte nastavení
knihy, potvrďte je tlačítkem
„podtvrdit nast..“ a uložte je
tlačítkem „Uložit nast..“ (tím se
zároveň zapamatuje, kde jste
naposledy skončili). Potom
stiskněte „formátuj“.
Hotový skript přidejte do
standardního skriptu knih
serveru „spherebook.scp“, nebo
vytvořte nový soubor. Nový
soubor je třeba zapsat do
seznamu skriptů serveru
„spheretables.scp“ v kořeni
skriptů.</source>
        <translation>Paste the text into the “Text” page on the left. Fill in the book’s settings, confirm them with “Confirm” and save them with “Save settings” (which also remembers where you left off). Then press “Format”. Add the finished script to the server’s book script “spherebook.scp”, or make a new file; a new file must be listed in the server’s script list “spheretables.scp” at the root of the scripts.</translation>
    </message>
    <message>
        <source>Nakonec</source>
        <translation>Finally</translation>
    </message>
    <message>
        <source>Přihlaste se na server s právy
GM a podívejte se na knihu ve
hře, třeba pomocí nástroje Axis.
Když se kniha dá otevřít a číst,
je hotovo. Pokud se něco
nepovede, vraťte se ke kroku
třetímu, opravte nastavení
a naformátujte knihu znovu.</source>
        <translation>Log in to the server as a GM and look at the book in the game, with the Axis tool for instance. When the book opens and reads well, you are done. If something goes wrong, go back to step three, correct the settings and format the book again.</translation>
    </message>
    <message>
        <source>Hodně zdaru při psaní a ať se
vaše knihy hráčům líbí!</source>
        <translation>Good luck with your writing, and may the players enjoy your books!</translation>
    </message>
    <message>
        <source>                    Quillmark</source>
        <translation>                    Quillmark</translation>
    </message>
    <message>
        <source>P.S.: Časem přibudou další
nástroje, které usnadní stavbu
RP shardu: questové předměty,
postavy a mnoho dalšího.
Nechte se překvapit :o)</source>
        <translation>P.S.: More tools that make building a role-play shard easier will come in time: quest items, characters and much more. Wait and see :o)</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Ano</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>Ne</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Zrušit</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Složku „%1“ nelze otevřít.</source>
        <translation>The folder “%1” cannot be opened.</translation>
    </message>
</context>
<context>
    <name>Hints</name>
    <message>
        <source>Herní složka hráče s unifont1.mul a fonts.mul: knihy pro Sphere X</source>
        <translation>The player&apos;s game folder with unifont1.mul and fonts.mul: Sphere X books</translation>
    </message>
    <message>
        <source>se pak měří a ukazují v jejích písmech. × vrátí vestavěná písma.</source>
        <translation>are then measured and shown in its fonts. × goes back to the built-in fonts.</translation>
    </message>
    <message>
        <source>Šířka řádku v pixelech písma dnešního klienta, nejvýš 147:</source>
        <translation>Line width in pixels of today&apos;s client&apos;s font, at most 147:</translation>
    </message>
    <message>
        <source>širší řádek klient spojí s dalším a stránky posune.</source>
        <translation>the client joins a wider line to the next and moves the pages.</translation>
    </message>
    <message>
        <source>Dnešní klient ukáže nejvýš 8 řádků na stránku.</source>
        <translation>Today&apos;s client shows at most 8 lines a page.</translation>
    </message>
    <message>
        <source>Tomevik verze 1.5</source>
        <translation>Tomevik version 1.5</translation>
    </message>
    <message>
        <source>Vnořený program pro tvorbu skriptů UO knih</source>
        <translation>The built-in program that makes scripts of UO books</translation>
    </message>
    <message>
        <source>Rollquist funkční betaverze </source>
        <translation>Rollquist, a working beta</translation>
    </message>
    <message>
        <source>Program pro tvorbu skriptů UO svitků</source>
        <translation>The program that makes scripts of UO scrolls</translation>
    </message>
    <message>
        <source>Všechny knihy a svitky serveru v jedné tabulce:</source>
        <translation>Every book and scroll of a server in one table:</translation>
    </message>
    <message>
        <source>hledání, skryté kopie, soubory, které server nenačte.</source>
        <translation>search, hidden copies, files the server does not read.</translation>
    </message>
    <message>
        <source>CHceš ukončit program ? :o)</source>
        <translation>Want to end the program? :o)</translation>
    </message>
    <message>
        <source>Taskforge 0.1 (alfa)</source>
        <translation>Taskforge 0.1 (alpha)</translation>
    </message>
    <message>
        <source>Program  pro snadnou připravu různých Questových udělátek...  :o)  </source>
        <translation>A program that makes all kinds of quest gadgets easily...  :o)</translation>
    </message>
    <message>
        <source>Ještě jednu knihu zvládneš :o)</source>
        <translation>One more book, you can do it :o)</translation>
    </message>
    <message>
        <source>Tak tímhle to definitivně ukončíš :o).</source>
        <translation>This ends it for good :o).</translation>
    </message>
    <message>
        <source>Jazyk okna. Změna platí od příštího spuštění programu.</source>
        <translation>The window’s language. A change takes effect when the program starts again.</translation>
    </message>
    <message>
        <source>Maximalni viditelnost radku v UO je 110</source>
        <translation>The widest line UO shows is 110</translation>
    </message>
    <message>
        <source>Maximalni pocet radku na stranku v UO je 8</source>
        <translation>UO shows at most 8 lines on a page</translation>
    </message>
    <message>
        <source>Nikdy se nesmí vyskytovat dva totožné skripty !!!</source>
        <translation>No two scripts may ever have the same name!!!</translation>
    </message>
    <message>
        <source>Pro lepší přehlednost zadávejte skript následujcím formátem</source>
        <translation>To keep track of them, name a script in this form:</translation>
    </message>
    <message>
        <source>BOOK b_CK_NICK  Kdy CK značí číslo knihy a NICK je je stvořitel této knihy.</source>
        <translation>BOOK b_CK_NICK  where CK is the book’s number and NICK its maker.</translation>
    </message>
    <message>
        <source>Zde napište to co se má zobrazit ve hře za název po otevření knihy.</source>
        <translation>Write here the title the game shows when the book is opened.</translation>
    </message>
    <message>
        <source>RP Autor knihy.. </source>
        <translation>The book’s role-play author..</translation>
    </message>
    <message>
        <source>Jen na tobě záleží..  Jakou atmosferu hře dáš. </source>
        <translation>It is up to you..  what atmosphere you give the game.</translation>
    </message>
    <message>
        <source>Převede vložené texty do podoby skriptu.</source>
        <translation>Turns the texts into a script.</translation>
    </message>
    <message>
        <source>pokročilejší možnosti ukládání</source>
        <translation>more ways of saving</translation>
    </message>
    <message>
        <source>V jaké složce jej najdete v axisu..</source>
        <translation>The folder you find it in in Axis..</translation>
    </message>
    <message>
        <source>AXIS (GMs Tools) záložka items</source>
        <translation>AXIS (GM tools), the items tab</translation>
    </message>
    <message>
        <source>V jaké podsložce jej najdete v axisu..</source>
        <translation>The subfolder you find it in in Axis..</translation>
    </message>
    <message>
        <source>jakým se bude prezentovat názvem v axisu..</source>
        <translation>The name Axis shows it by..</translation>
    </message>
    <message>
        <source>definuje jakej skript stránek je přidružet k itemu Knihy</source>
        <translation>Names the script of pages that belongs to the book item</translation>
    </message>
    <message>
        <source>Povoluje pokročilejší nastavení knihy.</source>
        <translation>Allows the book’s advanced settings.</translation>
    </message>
    <message>
        <source>Kompatibilní jen ze skripty shardu VALDREN !!!!!</source>
        <translation>Works only with the scripts of the VALDREN shard!!!!!</translation>
    </message>
    <message>
        <source>Použijte jen pokud víte co děláte..  :o)</source>
        <translation>Use it only if you know what you are doing..  :o)</translation>
    </message>
    <message>
        <source>Jinak vám bouchne komp..</source>
        <translation>Or your computer blows up..</translation>
    </message>
    <message>
        <source>Možnosti ruzných předvolených efektů po nahlédnutí do knihy.</source>
        <translation>Preset effects for when a book is opened.</translation>
    </message>
    <message>
        <source>Jen pro profíky kteří vý jak to využít.. :o)</source>
        <translation>For pros who know how to use it.. :o)</translation>
    </message>
    <message>
        <source>uloží nastavení prostředí</source>
        <translation>keeps a copy of the text</translation>
    </message>
    <message>
        <source>čili budete vědět u jaké knihy jste skončili naposledy a tak pod :o)</source>
        <translation>so you know which book you left off at, and so on :o)</translation>
    </message>
    <message>
        <source>Nastaví všechny hodnoty prostředí tak jak byly naposledy uloženy</source>
        <translation>Puts back the text as it was last kept</translation>
    </message>
    <message>
        <source>Odstraní z textu diakritiku.</source>
        <translation>Takes the accents off the text.</translation>
    </message>
    <message>
        <source>Pro servery, jejichž klienti neukazují česká písmena.</source>
        <translation>For servers whose clients do not show Czech letters.</translation>
    </message>
    <message>
        <source>Utvoří nový soubor skriptu pro tvé knihy.</source>
        <translation>Makes a new script file for your books.</translation>
    </message>
    <message>
        <source>Vámi vytvořenou knihu přidá do vybraneho souboru. Nepřemaže. </source>
        <translation>Adds your book to the chosen file. Overwrites nothing.</translation>
    </message>
    <message>
        <source>Dejte si však pozor aby jste do skriptu nepřidali již existující knihu !! </source>
        <translation>But take care not to add a book that the script already has!!</translation>
    </message>
    <message>
        <source>Sphere nebo Steam Engine by se zlobily..  :o) </source>
        <translation>Sphere or Steam Engine would be cross..  :o)</translation>
    </message>
    <message>
        <source>Návrat na předchozí stranu.</source>
        <translation>Back to the previous page.</translation>
    </message>
    <message>
        <source>Načte knihu nebo svitek z vybraného souboru zpět do programu.</source>
        <translation>Loads a book or scroll of the chosen file back into the program.</translation>
    </message>
    <message>
        <source>Opravenou ji uložte do stejného souboru: program nabídne nahradit starou verzi.</source>
        <translation>Save it to the same file when corrected: the program offers to replace the old version.</translation>
    </message>
    <message>
        <source>Vyberte složku serveru (se souborem sphere.ini) nebo jen složku se skripty.</source>
        <translation>Choose the server’s folder (the one with sphere.ini) or just a folder of scripts.</translation>
    </message>
    <message>
        <source>Dvojklik otevře knihu nebo svitek v tvůrci; uložení nabídne nahradit ji v jejím souboru.</source>
        <translation>A double click opens the book or scroll in its creator; saving offers to replace it in its file.</translation>
    </message>
    <message>
        <source>Šedé: soubor server nenačte. Červené: server ukazuje jinou kopii téhož jména.</source>
        <translation>Grey: the server does not read the file. Red: the server shows another copy of the same name.</translation>
    </message>
    <message>
        <source>Nová kniha s dalším volným jménem v celé knihovně.</source>
        <translation>A new book with the next name free in the whole library.</translation>
    </message>
    <message>
        <source>Ověří všechny podmínky pro správnou kompilaci svitků.</source>
        <translation>Checks everything a scroll needs to be made.</translation>
    </message>
    <message>
        <source>Skomletuje skript Svitku.</source>
        <translation>Makes the scroll’s script.</translation>
    </message>
    <message>
        <source>Svitky si zatím musíte skopírovat do scp souborů růčo..  :o)   V další verzi to bude oki.. </source>
        <translation>For now copy scrolls into the scp files by hand..  :o)   The next version will do it..</translation>
    </message>
    <message>
        <source>Návrat do hlavního menu..</source>
        <translation>Back to the main menu..</translation>
    </message>
    <message>
        <source>Sphere 0.55–1.00: servery a klienti té doby. Windows-1250, CR LF,</source>
        <translation>Sphere 0.55–1.00: the servers and clients of that time. Windows-1250, CR LF,</translation>
    </message>
    <message>
        <source>prázdný řádek mezi stránkami, svitek otevře on=@userdclick.</source>
        <translation>a blank line between pages, a scroll opens with on=@userdclick.</translation>
    </message>
    <message>
        <source>Pro dnešní server a klienta (ClassicUO) zvolte Sphere X.</source>
        <translation>For today’s server and client (ClassicUO) choose Sphere X.</translation>
    </message>
    <message>
        <source>Sphere X: dnešní server a klient. Knihy v UTF-8, konce řádků LF,</source>
        <translation>Sphere X: today’s server and client. Books in UTF-8, LF line ends,</translation>
    </message>
    <message>
        <source>stránky bez prázdných řádků mezi sebou, svitky ve Windows-1252 (č → c),</source>
        <translation>no blank lines between pages, scrolls in Windows-1252 (č → c),</translation>
    </message>
    <message>
        <source>svitek otevře ON=@DClick. Doporučujeme 8 řádků na stránku.</source>
        <translation>a scroll opens with ON=@DClick. We recommend 8 lines a page.</translation>
    </message>
    <message>
        <source>Na straně Text  vkladáte text ze kterého chcete utvořit knihu </source>
        <translation>On the Text page you put the text you want to make a book of</translation>
    </message>
    <message>
        <source>Můžete si sem vložit text pomocí klaves. skratky </source>
        <translation>You can paste a text here with the keys</translation>
    </message>
    <message>
        <source>Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)    </source>
        <translation>Shift+Ctrl (Copy) Shift+Insert (Paste)</translation>
    </message>
    <message>
        <source>Na straně Script se nachází samotný zdrojový text který můžete ručně vložit do</source>
        <translation>The Script page holds the script itself, which you can paste by hand into</translation>
    </message>
    <message>
        <source>vámi zvoleného skriptu. </source>
        <translation>the script of your choice.</translation>
    </message>
    <message>
        <source>Shift+Ctrl (Kopírovat) Shift+Inzert (Vložit)</source>
        <translation>Shift+Ctrl (Copy) Shift+Insert (Paste)</translation>
    </message>
    <message>
        <source>Pokrocilejší nastavení</source>
        <translation>Advanced settings</translation>
    </message>
    <message>
        <source>Přidá knihu do posledně definovaného skriptu</source>
        <translation>Adds the book to the script last chosen</translation>
    </message>
    <message>
        <source>Rady jak to vlastně celé sprovoznit.. :o) </source>
        <translation>Tips on how to get it all working.. :o)</translation>
    </message>
    <message>
        <source>Pravé tlačítko: přejmenovat, přesunout, změnit název a autora, přečíslovat řadu.</source>
        <translation>Right button: rename, move to another file, change the title and author, renumber the series.</translation>
    </message>
    <message>
        <source>Odstraní všechny kopie, které server nikdy neukáže; předtím je vypíše.</source>
        <translation>Removes every copy the server never shows; lists them first.</translation>
    </message>
    <message>
        <source>Vrátí soubory poslední změny knihovny, jak byly před ní.</source>
        <translation>Puts the files of the library&apos;s last change back as they were before it.</translation>
    </message>
    <message>
        <source>Jen dokud je od té doby nic jiného nezměnilo.</source>
        <translation>Only while nothing else has changed them since.</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>Písma klienta:</source>
        <translation>Client fonts:</translation>
    </message>
    <message>
        <source>vestavěná</source>
        <translation>built-in</translation>
    </message>
    <message>
        <source>Utvořeno pro potřeby herního shardu</source>
        <translation>Made for a game shard</translation>
    </message>
    <message>
        <source>shard Ultima Online</source>
        <translation>an Ultima Online shard</translation>
    </message>
    <message>
        <source>Autor:</source>
        <translation>Author:</translation>
    </message>
    <message>
        <source>tvůrci programu</source>
        <translation>the program’s makers</translation>
    </message>
    <message>
        <source>Programoval:</source>
        <translation>Programmed by:</translation>
    </message>
    <message>
        <source>volně šiřitelný</source>
        <translation>free to share</translation>
    </message>
    <message>
        <source>zpět</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Konec</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Jazyk:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Script</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Náhled</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Uschovej</source>
        <translation>Keep a copy</translation>
    </message>
    <message>
        <source>Bez diakritiky</source>
        <translation>No accents</translation>
    </message>
    <message>
        <source>Obnov</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>Zpět</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Kontrola</source>
        <translation>Check</translation>
    </message>
    <message>
        <source>Opravit</source>
        <translation>Fix</translation>
    </message>
    <message>
        <source>Složka serveru:</source>
        <translation>Server folder:</translation>
    </message>
    <message>
        <source>Vybrat složku..</source>
        <translation>Choose folder..</translation>
    </message>
    <message>
        <source>Hledat:</source>
        <translation>Search:</translation>
    </message>
    <message>
        <source>Nová kniha</source>
        <translation>New book</translation>
    </message>
    <message>
        <source>Vytvoř Knihu</source>
        <translation>New Book</translation>
    </message>
    <message>
        <source>Vytvoř Svitek</source>
        <translation>New Scroll</translation>
    </message>
    <message>
        <source>Postavy</source>
        <translation>Characters</translation>
    </message>
    <message>
        <source>Knihovna</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Vlastní skripty</source>
        <translation>Own scripts</translation>
    </message>
    <message>
        <source>Vytvořit nový vzor</source>
        <translation>New pattern</translation>
    </message>
    <message>
        <source>Uložit</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Zavři</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Editovat</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Pouze vložit</source>
        <translation>Insert only</translation>
    </message>
    <message>
        <source>Vymazat</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Vymazat vše</source>
        <translation>Delete all</translation>
    </message>
    <message>
        <source>chces opravdu vymazat celou kihovnu ?</source>
        <translation>Really delete the whole library?</translation>
    </message>
    <message>
        <source>ano</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>ne</source>
        <translation>no</translation>
    </message>
    <message>
        <source>přehravat zvuk</source>
        <translation>Play sound</translation>
    </message>
    <message>
        <source>Vytvořit nový soubor</source>
        <translation>Create new file</translation>
    </message>
    <message>
        <source>Uložit do souboru</source>
        <translation>Save to file</translation>
    </message>
    <message>
        <source>Načíst knihu</source>
        <translation>Load book</translation>
    </message>
    <message>
        <source>Svitek</source>
        <translation>Scroll</translation>
    </message>
    <message>
        <source>Pořadové číslo</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Jednoduchý svitek</source>
        <translation>Simple scroll</translation>
    </message>
    <message>
        <source>pokročilé nastavení (Valdren)</source>
        <translation>advanced settings (Valdren)</translation>
    </message>
    <message>
        <source>Potvrdit nast..</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Uložit nast..</source>
        <translation>Save settings</translation>
    </message>
    <message>
        <source>Formátovat</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Uložit do</source>
        <translation>Save to..</translation>
    </message>
    <message>
        <source>script</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>Text knihy</source>
        <translation>Book text</translation>
    </message>
    <message>
        <source>Délka řádky =</source>
        <translation>Line width =</translation>
    </message>
    <message>
        <source>Počet řádek =</source>
        <translation>Lines a page =</translation>
    </message>
    <message>
        <source>Kniha</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Autor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Item knihy</source>
        <translation>Book item</translation>
    </message>
    <message>
        <source>Vzhled knihy</source>
        <translation>Book look</translation>
    </message>
    <message>
        <source>kategorie v Axisu</source>
        <translation>category in Axis</translation>
    </message>
    <message>
        <source>tigery</source>
        <translation>triggers</translation>
    </message>
    <message>
        <source>podpora jazyku</source>
        <translation>Languages</translation>
    </message>
    <message>
        <source>vlastnosti knihy</source>
        <translation>Book effects</translation>
    </message>
    <message>
        <source>vlastní vlastnosti</source>
        <translation>Own properties</translation>
    </message>
    <message>
        <source>podtvrdit nast..</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>formátuj</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>Server hry:</source>
        <translation>Game server:</translation>
    </message>
    <message>
        <source>Jak na to..</source>
        <translation>How to..</translation>
    </message>
    <message>
        <source>Ulož do</source>
        <translation>Save to..</translation>
    </message>
    <message>
        <source>Bez nápovědy</source>
        <translation>Hide help</translation>
    </message>
    <message>
        <source>Základní výběr vzhledů knih</source>
        <translation>The look of the book</translation>
    </message>
    <message>
        <source>klikni : info</source>
        <translation>click : info</translation>
    </message>
    <message>
        <source>Nápověda:</source>
        <translation>Hints:</translation>
    </message>
    <message>
        <source>Odstranit skryté kopie</source>
        <translation>Remove hidden copies</translation>
    </message>
    <message>
        <source>Vrátit poslední změnu</source>
        <translation>Undo last change</translation>
    </message>
</context>
<context>
    <name>Main</name>
    <message>
        <source>Akce nebyla dokončena; soubory zůstaly beze změny.</source>
        <translation>The action was not finished; the files stayed unchanged.</translation>
    </message>
    <message>
        <source>Nedostatek paměti. </source>
        <translation>Out of memory. </translation>
    </message>
</context>
<context>
    <name>PreviewPainter</name>
    <message>
        <source>%1 řádek</source>
        <translation>%1 line</translation>
    </message>
    <message>
        <source>%1 řádky</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>%1 řádků</source>
        <translation>%1 lines</translation>
    </message>
    <message>
        <source>stránka chybí</source>
        <translation>page missing</translation>
    </message>
    <message>
        <source>ztraceno: %1</source>
        <translation>lost: %1</translation>
    </message>
    <message>
        <source>… a další %1</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>Strana %1: </source>
        <translation>Page %1: </translation>
    </message>
    <message>
        <source>ve scriptu chybí, hráč uvidí prázdnou stránku.</source>
        <translation>missing from the script, the player sees an empty page.</translation>
    </message>
    <message>
        <source>dnešní klient ji rozloží jinak, než ji má skript.</source>
        <translation>today's client lays it out otherwise than the script has it.</translation>
    </message>
    <message>
        <source>%1, klient ukáže jen %2.</source>
        <translation>%1, the client shows only %2.</translation>
    </message>
    <message>
        <source>%1 širší než %2 px.</source>
        <translation>%1 wider than %2 px.</translation>
    </message>
    <message>
        <source>řádek %1 s „[“ ji ukončí, ztratí se %2.</source>
        <translation>line %1 with “[” ends it, %2 are lost.</translation>
    </message>
</context>
<context>
    <name>qm::BookPreview</name>
    <message>
        <source>Náhled ukáže knihu po formátování.</source>
        <translation>The preview shows the book once it is formatted.</translation>
    </message>
    <message>
        <source>Kniha „%1“ se ve scriptu nenašla: server ji hráči neukáže.</source>
        <translation>The book “%1” is not in the script: the server will not show it to a player.</translation>
    </message>
    <message>
        <source>Strana</source>
        <translation>Page</translation>
    </message>
</context>
<context>
    <name>qm::LibraryTableModel</name>
    <message>
        <source>kniha</source>
        <translation>book</translation>
    </message>
    <message>
        <source>svitek</source>
        <translation>scroll</translation>
    </message>
    <message>
        <source>Server tento soubor nenačte</source>
        <translation>The server does not read this file</translation>
    </message>
    <message>
        <source>Server tento soubor nenačte: %1</source>
        <translation>The server does not read this file: %1</translation>
    </message>
    <message>
        <source>Server ukazuje jinou kopii téhož jména: %1, řádek %2</source>
        <translation>The server shows another copy of the same name: %1, line %2</translation>
    </message>
    <message>
        <source>Chyba na řádku %1: %2</source>
        <translation>Error on line %1: %2</translation>
    </message>
    <message>
        <source>Varování na řádku %1: %2</source>
        <translation>Warning on line %1: %2</translation>
    </message>
    <message>
        <source>Druh</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>Jméno</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Název</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>Autor</source>
        <translation>Author</translation>
    </message>
    <message>
        <source>Stran</source>
        <translation>Pp.</translation>
    </message>
    <message>
        <source>Soubor</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Nálezy</source>
        <translation>Findings</translation>
    </message>
</context>
<context>
    <name>qm::ScrollPreview</name>
    <message>
        <source>Náhled ukáže svitek po formátování.</source>
        <translation>The preview shows the scroll once it is formatted.</translation>
    </message>
</context>
<context>
    <name>qm::TForm1</name>
    <message>
        <source>Herní složka s písmy klienta</source>
        <translation>The game folder with the client&apos;s fonts</translation>
    </message>
    <message>
        <source>Opravdu chcete prepsat<byte value="xd"/>   stavajici ulozeni ?</source>
        <translation>Really overwrite<byte value="xd"/>   the copy kept?</translation>
    </message>
    <message>
        <source>Program bude česky po novém spuštění.</source>
        <extracomment>Said in the language just chosen: name that language.</extracomment>
        <translation>The program will be in English after it starts again.</translation>
    </message>
    <message>
        <source>Quillmark 1.00<byte value="xd"/>Autor a program: tvůrci programu Quillmark<byte value="xd"/>Program smí být volně šířen.</source>
        <translation>Quillmark 1.00<byte value="xd"/>Author and program: the makers of Quillmark<byte value="xd"/>The program may be shared freely.</translation>
    </message>
    <message>
        <source>Kontrola: </source>
        <translation>Check: </translation>
    </message>
    <message>
        <source>%1 chyba</source>
        <translation>%1 error</translation>
    </message>
    <message>
        <source>%1 chyby</source>
        <translation>%1 errors</translation>
    </message>
    <message>
        <source>%1 chyb</source>
        <translation>%1 errors</translation>
    </message>
    <message numerus="yes">
        <source>%n varování</source>
        <translation>
            <numerusform>%n warning</numerusform>
            <numerusform>%n warnings</numerusform>
        </translation>
    </message>
    <message>
        <source>Řádek %1: %2</source>
        <translation>Line %1: %2</translation>
    </message>
    <message>
        <source>

Chyb je celkem %1, všechny ukazuje stránka Kontrola.</source>
        <translation>

There are %1 errors in all; the Check page shows every one.</translation>
    </message>
    <message>
        <source>Řádek %1 – chyba: %2</source>
        <translation>Line %1 – error: %2</translation>
    </message>
    <message>
        <source>Řádek %1 – varování: %2</source>
        <translation>Line %1 – warning: %2</translation>
    </message>
    <message>
        <source>Text – varování: %1</source>
        <translation>Text – warning: %1</translation>
    </message>
    <message>
        <source>Kniha pro cíl Sphere X je zachová všechny.</source>
        <translation>A book for the target Sphere X keeps them all.</translation>
    </message>
    <message>
        <source>Svitek dostane hráč na každém cíli v jednobajtovém kódování; zachová je jen kniha pro cíl Sphere X.</source>
        <translation>A scroll reaches the player in a one-byte encoding on every target; only a book for the target Sphere X keeps them.</translation>
    </message>
    <message>
        <source>Server skript přečte tak, jak je napsán.</source>
        <translation>The server reads the script as it is written.</translation>
    </message>
    <message>
        <source>%1 – skript s chybou nelze uložit.</source>
        <translation>%1 – a script with an error cannot be saved.</translation>
    </message>
    <message>
        <source>%1 – skript lze uložit.</source>
        <translation>%1 – the script can be saved.</translation>
    </message>
    <message>
        <source>%1 – viz stránka Kontrola</source>
        <translation>%1 – see the Check page</translation>
    </message>
    <message>
        <source>Skript s chybou nelze uložit; opraví ho tlačítko „Opravit“.</source>
        <translation>A script with an error cannot be saved; the “Fix” button mends it.</translation>
    </message>
    <message>
        <source>Skript s chybou nelze uložit.</source>
        <translation>A script with an error cannot be saved.</translation>
    </message>
    <message>
        <source>Skript nelze uložit: server by z něj ztratil víc než jeden řádek.

</source>
        <translation>The script cannot be saved: the server would lose more than a line of it.

</translation>
    </message>
    <message>
        <source>

Nic nebylo uloženo.</source>
        <translation>

Nothing was saved.</translation>
    </message>
    <message>
        <source>

Opravit a uložit? Řádky textu dostanou bezpečnou podobu („[“ na začátku řádku a jeho „]“ se změní na kulaté závorky, příliš dlouhé řádky se rozdělí), skript se znovu vytvoří z naposledy formátovaného textu, zkontroluje a uloží. Ne: nic se neuloží.</source>
        <translation>

Fix and save? The text lines get their safe form (a “[” at the start of a line and its “]” become round brackets, lines that are too long are split), and the script is made again from the text last formatted, checked and saved. No: nothing is saved.</translation>
    </message>
    <message>
        <source>Ani opravený skript nelze uložit.

</source>
        <translation>Even the fixed script cannot be saved.

</translation>
    </message>
    <message>
        <source>Knihovna</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Vyberte složku serveru nebo složku se skripty.</source>
        <translation>Choose the server’s folder or a folder of scripts.</translation>
    </message>
    <message>
        <source>Složka serveru</source>
        <translation>Server folder</translation>
    </message>
    <message>
        <source>Složku „%1“ nelze otevřít.</source>
        <translation>The folder “%1” cannot be opened.</translation>
    </message>
    <message>
        <source>Načítám knihovnu…</source>
        <translation>Reading the library…</translation>
    </message>
    <message>
        <source>Položek: %1</source>
        <translation>Entries: %1</translation>
    </message>
    <message>
        <source>, nalezeno: %1</source>
        <translation>, found: %1</translation>
    </message>
    <message>
        <source>, skrytých: %1, nenačtených souborů: %2</source>
        <translation>, hidden: %1, files not read: %2</translation>
    </message>
    <message>
        <source> (bez sphere.ini)</source>
        <translation> (no sphere.ini)</translation>
    </message>
    <message>
        <source>„%1“ se v souboru „%2“ nepodařilo najít.</source>
        <translation>“%1” could not be found in the file “%2”.</translation>
    </message>
    <message>
        <source>Soubor „%1“ se nepodařilo vybrat k uložení; vyberte ho na panelu ukládání.</source>
        <translation>The file “%1” could not be chosen for saving; choose it on the save panel.</translation>
    </message>
    <message>
        <source>svitek  %1</source>
        <translation>scroll  %1</translation>
    </message>
    <message>
        <source>kniha  %1  „%2“, %3 str.</source>
        <translation>book  %1  “%2”, %3 pp.</translation>
    </message>
    <message>
        <source>Tyto řádky předmětu knihovna vlastností nezná, nebyly načteny:</source>
        <translation>The property library does not know these lines of the item; they were not loaded:</translation>
    </message>
    <message>
        <source>Vyber soubor, ze kterého se má kniha načíst.</source>
        <translation>Choose the file to load the book from.</translation>
    </message>
    <message>
        <source>V souboru „%1“ není žádná kniha ani svitek.</source>
        <translation>The file “%1” holds no book and no scroll.</translation>
    </message>
    <message>
        <source>Načíst knihu</source>
        <translation>Load book</translation>
    </message>
    <message>
        <source>Soubor „%1“ obsahuje více knih a svitků. Který načíst?</source>
        <translation>The file “%1” holds several books and scrolls. Which one to load?</translation>
    </message>
    <message>
        <source>hodnota presahuje padesat znaku</source>
        <translation>the value is longer than fifty characters</translation>
    </message>
    <message>
        <source>ulozeno</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>Jmeno noveho souboru</source>
        <translation>Name of the new file</translation>
    </message>
    <message>
        <source>Soubor „%1.scp“ už existuje. Přepsat?</source>
        <translation>The file “%1.scp” already exists. Overwrite it?</translation>
    </message>
    <message>
        <source>Neni vlozen zadny text k formatovani !!</source>
        <translation>There is no text to format!!</translation>
    </message>
    <message>
        <source>Nazev scriptu presahuje tricet znaku</source>
        <translation>The script name is longer than thirty characters</translation>
    </message>
    <message>
        <source>Nazev knihy presahuje tricet znaku</source>
        <translation>The book title is longer than thirty characters</translation>
    </message>
    <message>
        <source>Jmeno autora presahuje tricet znaku</source>
        <translation>The author’s name is longer than thirty characters</translation>
    </message>
    <message>
        <source>nejsou nastaveny hodnoty pro formatovani</source>
        <translation>the values for formatting are not set</translation>
    </message>
    <message>
        <source>Neni vlozen zadny text k formatovani</source>
        <translation>There is no text to format</translation>
    </message>
    <message>
        <source>Nemuzu nalest soubor s parametry prosim nastavte parametry rucne</source>
        <translation>Cannot find the settings file; please set the settings by hand</translation>
    </message>
    <message>
        <source>   Nevybral jsi zadny soubor pro ulozeni<byte value="xd"/>vytvor novy nebo vyber existujici soubor</source>
        <translation>   You chose no file to save to<byte value="xd"/>create a new one or choose an existing file</translation>
    </message>
    <message>
        <source> (+%1 bez knih)</source>
        <translation> (+%1 without books)</translation>
    </message>
    <message>
        <source>Soubor „%1“ už obsahuje „%2“.

„Nahradit“ starou verzi ze souboru odstraní a server ukáže tu novou.
„Přidat druhou kopii“ nechá v souboru obě a server bude dál ukazovat tu starou, protože v souboru stojí níž.
„Zrušit“ nic nezapíše.</source>
        <translation>The file “%1” already holds “%2”.

“Replace” takes the old version out of the file, and the server shows the new one.
“Add a second copy” keeps both in the file, and the server goes on showing the old one, which stands lower in the file.
“Cancel” writes nothing.</translation>
    </message>
    <message>
        <source>Nahradit</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>Přidat druhou kopii</source>
        <translation>Add a second copy</translation>
    </message>
    <message>
        <source>Jméno nového souboru skriptů, bez přípony (.scp se doplní).
Soubor vznikne ve složce %1.</source>
        <translation>Name of the new script file, without an extension (.scp is added).
The file is made in the folder %1.</translation>
    </message>
    <message>
        <source>Přesun z minula nebyl dokončen:
%1

Dokončit ho teď?</source>
        <translation>A move from before was not finished:
%1

Finish it now?</translation>
    </message>
    <message>
        <source>Přejmenovat…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Přesunout do souboru…</source>
        <translation>Move to file…</translation>
    </message>
    <message>
        <source>Přečíslovat řadu…</source>
        <translation>Renumber the series…</translation>
    </message>
    <message>
        <source>Přečíslovat řadu</source>
        <translation>Renumber the series</translation>
    </message>
    <message>
        <source>Vzor jmen řady; {NNN} je místo čísla (Kniha_{NNN}_kestrin). Mezery v číslování se zavřou:</source>
        <translation>The series' name pattern; {NNN} is the number's place (Kniha_{NNN}_kestrin). The gaps in the numbering are closed:</translation>
    </message>
    <message>
        <source>Řada „%1“ nemá v číslování mezery: není co přečíslovat.</source>
        <translation>The series “%1” has no gaps in its numbering: nothing to renumber.</translation>
    </message>
    <message>
        <source>Změnit název a autora…</source>
        <translation>Change title and author…</translation>
    </message>
    <message>
        <source>Vyberte v tabulce knihu nebo svitek.</source>
        <translation>Choose a book or scroll in the table.</translation>
    </message>
    <message>
        <source>Přejmenovat</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Nové jméno pro „%1“:</source>
        <translation>New name for “%1”:</translation>
    </message>
    <message>
        <source>Přesunout do souboru</source>
        <translation>Move to file</translation>
    </message>
    <message>
        <source>Soubor .scp ve složce serveru, do kterého se „%1“ přesune (i nový):</source>
        <translation>The .scp file in the server folder that “%1” moves to (a new one too):</translation>
    </message>
    <message>
        <source>Svitek nemá název ani autora.</source>
        <translation>A scroll has no title and no author.</translation>
    </message>
    <message>
        <source>Změnit název a autora</source>
        <translation>Change title and author</translation>
    </message>
    <message>
        <source>Název knihy „%1“:</source>
        <translation>Title of the book “%1”:</translation>
    </message>
    <message>
        <source>Autor knihy „%1“:</source>
        <translation>Author of the book “%1”:</translation>
    </message>
    <message>
        <source>Knihovna nemá žádné skryté kopie.</source>
        <translation>The library has no hidden copies.</translation>
    </message>
    <message>
        <source>Tato změna zapíše:</source>
        <translation>This change writes:</translation>
    </message>
    <message>
        <source>Provést?</source>
        <translation>Go ahead?</translation>
    </message>
    <message>
        <source>Poslední změnu nelze vrátit: od té doby se změnil soubor „%1“.</source>
        <translation>The last change cannot be undone: the file “%1” has changed since.</translation>
    </message>
    <message>
        <source>Tyto soubory se nepodařilo vrátit:
%1</source>
        <translation>These files could not be put back:
%1</translation>
    </message>
</context>
</TS>

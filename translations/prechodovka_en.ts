<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="cs">
<context>
    <name>BodePlot</name>
    <message>
        <source>Bodeho diagram otevřené smyčky L(jω): amplituda v dB a fáze ve stupních</source>
        <translation>Bode plot of the open loop L(jω): magnitude in dB and phase in degrees</translation>
    </message>
    <message>
        <source>Bodeho diagram, amplituda</source>
        <translation>Bode plot, magnitude</translation>
    </message>
    <message>
        <source>Bodeho diagram, fáze</source>
        <translation>Bode plot, phase</translation>
    </message>
    <message>
        <source>|L| v dB</source>
        <translation>|L| in dB</translation>
    </message>
    <message>
        <source>0 dB</source>
        <translation>0 dB</translation>
    </message>
    <message>
        <source>Frekvence řezu</source>
        <translation>Crossover frequency</translation>
    </message>
    <message>
        <source>Amplitudová bezpečnost</source>
        <translation>Gain margin</translation>
    </message>
    <message>
        <source>Fáze L ve stupních</source>
        <translation>Phase of L in degrees</translation>
    </message>
    <message>
        <source>−180°</source>
        <translation>−180°</translation>
    </message>
    <message>
        <source>Fázová bezpečnost</source>
        <translation>Phase margin</translation>
    </message>
</context>
<context>
    <name>CharacteristicPlot</name>
    <message>
        <source>Statická charakteristika: ustálený výstup proti žádané hodnotě</source>
        <translation>Static characteristic: steady output against set-point</translation>
    </message>
    <message>
        <source>Motor A nahoru</source>
        <translation>Motor A up</translation>
    </message>
    <message>
        <source>Motor A dolů</source>
        <translation>Motor A down</translation>
    </message>
    <message>
        <source>Motor B nahoru</source>
        <translation>Motor B up</translation>
    </message>
    <message>
        <source>Motor B dolů</source>
        <translation>Motor B down</translation>
    </message>
    <message>
        <source>vodorovně žádaná hodnota, svisle ustálený výstup</source>
        <extracomment>the x and y of the characteristic&apos;s chart</extracomment>
        <translation>set-point across, steady output up</translation>
    </message>
    <message>
        <source>A nahoru</source>
        <translation>A up</translation>
    </message>
    <message>
        <source>A dolů</source>
        <translation>A down</translation>
    </message>
    <message>
        <source>B nahoru</source>
        <translation>B up</translation>
    </message>
    <message>
        <source>B dolů</source>
        <translation>B down</translation>
    </message>
</context>
<context>
    <name>ChartTexts</name>
    <message>
        <source>Motor A</source>
        <translation>Motor A</translation>
    </message>
    <message>
        <source>Motor B</source>
        <translation>Motor B</translation>
    </message>
    <message>
        <source>Přechodová charakteristika</source>
        <translation>Step response chart</translation>
    </message>
    <message>
        <source>Žádná data.</source>
        <translation>No data.</translation>
    </message>
    <message>
        <source>Křivka %1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>%1 (%2): počet bodů %3, x od %4 do %5, y od %6 do %7.</source>
        <extracomment>One curve for a screen reader: %1 its name, %2 its colour, %3 how many points, x and y from-to.</extracomment>
        <translation>%1 (%2): %3 points, x %4 to %5, y %6 to %7.</translation>
    </message>
    <message>
        <source>červená</source>
        <extracomment>The colour of motor A&apos;s curve, #ff0000.</extracomment>
        <translation>red</translation>
    </message>
    <message>
        <source>zelená</source>
        <extracomment>The colour of motor B&apos;s curve, #00ff00 (lime).</extracomment>
        <translation>lime</translation>
    </message>
</context>
<context>
    <name>Cli</name>
    <message>
        <source>Soubor nelze uložit: %1: %2</source>
        <translation>Cannot save the file: %1: %2</translation>
    </message>
    <message>
        <source>Přerušeno, port zavřen.</source>
        <translation>Interrupted, port closed.</translation>
    </message>
    <message>
        <source>
Souhrn: požadavky splnilo %1 z %2 měření
</source>
        <translation>
Summary: %1 of %2 measurements met the expectations
</translation>
    </message>
    <message>
        <source>Výstup %1 je týž soubor jako vstup %2.</source>
        <translation>The output %1 is the same file as the input %2.</translation>
    </message>
    <message>
        <source>Výstupy %1 a %2 jsou týž soubor.</source>
        <translation>The outputs %1 and %2 are the same file.</translation>
    </message>
    <message>
        <source>Soubor %1 už existuje a opakované měření ho nepřepíše: zvolte jiný název.</source>
        <translation>The file %1 exists already and a repeated measurement does not overwrite it: choose another name.</translation>
    </message>
    <message>
        <source>Krok %1 z %2: A %3→%4, B %5→%6
</source>
        <extracomment>a progress line on standard error: step 3 of 9, each motor&apos;s set-point before → after</extracomment>
        <translation>Step %1 of %2: A %3→%4, B %5→%6
</translation>
    </message>
    <message>
        <source>nahoru</source>
        <translation>up</translation>
    </message>
    <message>
        <source>dolů</source>
        <translation>down</translation>
    </message>
    <message>
        <source>ζ %1, ωn %2</source>
        <extracomment>the second order&apos;s damping and natural frequency (in rad per sample or per ms)</extracomment>
        <translation>ζ %1, ωn %2</translation>
    </message>
    <message>
        <source>T %1</source>
        <translation>T %1</translation>
    </message>
    <message>
        <source>Pásmo necitlivosti: motor se nepohnul ani na %1
</source>
        <translation>Deadband: the motor did not move even at %1
</translation>
    </message>
    <message>
        <source>Pásmo necitlivosti: do %1
</source>
        <translation>Deadband: up to %1
</translation>
    </message>
    <message>
        <source>Omezení výstupu: %1 (od žádané hodnoty %2)
</source>
        <translation>Output limit: %1 (from set-point %2)
</translation>
    </message>
    <message>
        <source>Omezení výstupu: nenalezeno
</source>
        <translation>Output limit: none found
</translation>
    </message>
    <message>
        <source>Hystereze: %1
</source>
        <translation>Hysteresis: %1
</translation>
    </message>
    <message>
        <source>
Pracovní rozsah, %1
</source>
        <extracomment>a motor&apos;s heading over the sweep&apos;s table</extracomment>
        <translation>
Operating range, %1
</translation>
    </message>
    <message>
        <source>krok	žádaná	větev	ustálený výstup	místní zesílení	model	K na jednotku, T nebo ζ a ωn, L
</source>
        <translation>step	set-point	branch	steady output	local gain	model	K per count, T or ζ and ωn, L
</translation>
    </message>
    <message>
        <source>%1Krok %2 z %3
</source>
        <extracomment>the heading of one step&apos;s rows in a sweep&apos;s file</extracomment>
        <translation>%1Step %2 of %3
</translation>
    </message>
    <message>
        <source>Kp %1, Ti %2, Td %3</source>
        <extracomment>a controller&apos;s gains; Ti and Td in ms with the sample period, else in samples</extracomment>
        <translation>Kp %1, Ti %2, Td %3</translation>
    </message>
    <message>
        <source>nestabilní</source>
        <translation>unstable</translation>
    </message>
    <message>
        <source>Společný regulátor: nenalezen (%1)
</source>
        <translation>Joint controller: none found (%1)
</translation>
    </message>
    <message>
        <source>Společný regulátor: %1, ki %2 — %3
</source>
        <translation>Joint controller: %1, ki %2 — %3
</translation>
    </message>
    <message>
        <source>Ms v cíli na každém kroku</source>
        <translation>Ms within the target on every step</translation>
    </message>
    <message>
        <source>Ms nad cílem</source>
        <translation>Ms above the target</translation>
    </message>
    <message>
        <source>Vlastní SIMC kroku a jeho Ms na modelu kroku:
</source>
        <extracomment>the heading of the table of each step&apos;s own SIMC design and its Ms on every step&apos;s model</extracomment>
        <translation>Each step&apos;s own SIMC and its Ms on each step&apos;s model:
</translation>
    </message>
    <message>
        <source>krok	regulátor</source>
        <translation>step	controller</translation>
    </message>
    <message>
        <source>Rozvrh zesílení:
</source>
        <translation>Gain schedule:
</translation>
    </message>
    <message>
        <source>zóna	žádaná	kroky	regulátor	Ms	PM °	GM
</source>
        <translation>zone	set-point	steps	controller	Ms	PM °	GM
</translation>
    </message>
    <message>
        <source>Zóna %1 → %2 nad %3, zpět pod %4 (práh %5)
</source>
        <translation>Zone %1 → %2 above %3, back below %4 (threshold %5)
</translation>
    </message>
    <message>
        <source>
Jeden regulátor pro všechny kroky, %1, %2, Ms ≤ %3
</source>
        <extracomment>the heading of the robust design of one motor and controller</extracomment>
        <translation>
One controller for every step, %1, %2, Ms ≤ %3
</translation>
    </message>
    <message>
        <source>Kroky bez modelu vynechány: %1
</source>
        <translation>Steps without a model left out: %1
</translation>
    </message>
    <message>
        <source>krok	žádaná	Ms	PM °	GM</source>
        <translation>step	set-point	Ms	PM °	GM</translation>
    </message>
    <message>
        <source>Regulátor zóny na jejích krocích:
</source>
        <extracomment>the heading of each zone&apos;s controller predicted on the steps of its zone</extracomment>
        <translation>Each zone&apos;s controller on its steps:
</translation>
    </message>
    <message>
        <source>zóna	krok	žádaná</source>
        <translation>zone	step	set-point</translation>
    </message>
</context>
<context>
    <name>CliOptions</name>
    <message>
        <source>Vypíše tuto nápovědu a skončí.</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>Vypíše verzi programu a skončí.</source>
        <translation>Displays the version of the program and exits.</translation>
    </message>
    <message>
        <source>Žádaná hodnota motoru A, 0–255.</source>
        <translation>Set-point of motor A, 0–255.</translation>
    </message>
    <message>
        <source>Žádaná hodnota motoru B, 0–255.</source>
        <translation>Set-point of motor B, 0–255.</translation>
    </message>
    <message>
        <source>Uloží dvojice vzorků jako CSV (jako „Uložit data…“); - je standardní výstup.</source>
        <translation>Saves the sample pairs as CSV (as “Save data…” does); - is standard output.</translation>
    </message>
    <message>
        <source>SOUBOR</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>Uloží měření, údaje a verdikty jako JSON; - je standardní výstup.</source>
        <translation>Saves the measurement, its figures and verdicts as JSON; - is standard output.</translation>
    </message>
    <message>
        <source>Požadavek na údaj, např. A.overshoot&lt;=40, B.rise&lt;35, A.final=100±2; lze opakovat.</source>
        <translation>An expectation on a figure, e.g. A.overshoot&lt;=40, B.rise&lt;35, A.final=100±2; may be repeated.</translation>
    </message>
    <message>
        <source>VÝRAZ</source>
        <translation>EXPR</translation>
    </message>
    <message>
        <source>Změří N-krát, každé měření posoudí (výchozí 1).</source>
        <translation>Measures N times and judges each measurement (default 1).</translation>
    </message>
    <message>
        <source>Mezi opakovanými měřeními pošle Stop a čeká S sekund, než se motory zastaví (výchozí 2; 0: bez zastavení).</source>
        <translation>Between repeated measurements sends Stop and waits S seconds for the motors to come to rest (default 2; 0: no stop).</translation>
    </message>
    <message>
        <source>Po měření pošle Stop.</source>
        <translation>Sends Stop after measuring.</translation>
    </message>
    <message>
        <source>Nejdéle tolik sekund čeká na odpověď řadiče (výchozí 5).</source>
        <translation>Waits at most this many seconds for the controller to answer (default 5).</translation>
    </message>
    <message>
        <source>Nevypíše tabulku; výsledek říká návratový kód.</source>
        <translation>Prints no table; the exit status tells the result.</translation>
    </message>
    <message>
        <source>PŘÍKAZ</source>
        <translation>COMMAND</translation>
    </message>
    <message>
        <source>Nesrozumitelný požadavek: %1 (např. A.overshoot&lt;=40 nebo A.final=100±2)</source>
        <translation>Malformed expectation: %1 (e.g. A.overshoot&lt;=40 or A.final=100±2)</translation>
    </message>
    <message>
        <source>Neznámý motor %1 v požadavku %2 (jen A nebo B)</source>
        <translation>Unknown motor %1 in expectation %2 (only A or B)</translation>
    </message>
    <message>
        <source>Neznámý údaj %1 v požadavku %2 (známé: %3)</source>
        <translation>Unknown figure %1 in expectation %2 (known: %3)</translation>
    </message>
    <message>
        <source>Chybí příkaz.</source>
        <translation>Missing command.</translation>
    </message>
    <message>
        <source>Neznámý argument: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>Chybí port.</source>
        <translation>Missing port.</translation>
    </message>
    <message>
        <source>Neznámý příkaz: %1</source>
        <translation>Unknown command: %1</translation>
    </message>
    <message>
        <source>Příkaz %1 nebere volbu %2</source>
        <translation>Command %1 takes no option %2</translation>
    </message>
    <message>
        <source>Chybí volba %1.</source>
        <translation>Missing option %1.</translation>
    </message>
    <message>
        <source>Hodnota %1 musí být celé číslo 0–255: %2</source>
        <translation>The value of %1 must be a whole number 0–255: %2</translation>
    </message>
    <message>
        <source>Na standardní výstup může jít jen jedno z -o a --json.</source>
        <translation>Only one of -o and --json may write to standard output.</translation>
    </message>
    <message>
        <source>Hodnota --repeat musí být celé číslo 1–100000: %1</source>
        <translation>The value of --repeat must be a whole number 1–100000: %1</translation>
    </message>
    <message>
        <source>Hodnota --rest musí být počet sekund 0–3600: %1</source>
        <translation>The value of --rest must be a number of seconds 0–3600: %1</translation>
    </message>
    <message>
        <source>Hodnota --timeout musí být kladný počet sekund: %1</source>
        <translation>The value of --timeout must be a positive number of seconds: %1</translation>
    </message>
    <message>
        <source>Hodnota --period musí být kladný počet ms: %1</source>
        <translation>The value of --period must be a positive number of ms: %1</translation>
    </message>
    <message>
        <source>[PORT|SOUBOR]</source>
        <translation>[PORT|FILE]</translation>
    </message>
    <message>
        <source>Chybí soubor.</source>
        <translation>Missing file.</translation>
    </message>
    <message>
        <source>Volba %1 chce název souboru, nebo - pro standardní výstup.</source>
        <translation>Option %1 takes a file name, or - for standard output.</translation>
    </message>
    <message>
        <source>measure: z modelu navrhne regulátor jako „Ladění regulátoru…“ (jako příkaz tune).</source>
        <translation>measure: tunes a controller from the model as “Controller tuning…” does (as the tune command does).</translation>
    </message>
    <message>
        <source>Ladí jen motor A nebo B (výchozí oba).</source>
        <translation>Tunes only motor A or B (default both).</translation>
    </message>
    <message>
        <source>PRAVIDLO</source>
        <translation>RULE</translation>
    </message>
    <message>
        <source>Regulátor pi nebo pid (výchozí oba, PI před PID).</source>
        <translation>Controller pi or pid (default both, PI before PID).</translation>
    </message>
    <message>
        <source>Časová konstanta uzavřené smyčky τc (λ) pro SIMC, lambda a IMC (výchozí θ); v ms, je-li známa perioda vzorkování, jinak ve vzorcích.</source>
        <translation>Closed-loop time constant τc (λ) for SIMC, lambda and IMC (default θ); in ms when the sample period is known, else in samples.</translation>
    </message>
    <message>
        <source>Perioda regulátoru h (výchozí jeden vzorek; 0: spojitý regulátor bez předpovědi); v ms, je-li známa perioda vzorkování, jinak ve vzorcích.</source>
        <translation>Controller period h (default one sample; 0: a continuous controller, without prediction); in ms when the sample period is known, else in samples.</translation>
    </message>
    <message>
        <source>ports, measure, analyze nebo tune</source>
        <translation>ports, measure, analyze or tune</translation>
    </message>
    <message>
        <source>measure: sériový port, jak se píše do „COM port:“; analyze, tune: soubor CSV</source>
        <translation>measure: serial port, as typed into “COM port:”; analyze, tune: CSV file</translation>
    </message>
    <message>
        <source>Neznámé pravidlo ladění %1 (známá: %2)</source>
        <translation>Unknown tuning rule %1 (known: %2)</translation>
    </message>
    <message>
        <source>Volba %1 platí jen s --tune.</source>
        <translation>Option %1 applies only with --tune.</translation>
    </message>
    <message>
        <source>Hodnota --controller musí být pi nebo pid: %1</source>
        <translation>The value of --controller must be pi or pid: %1</translation>
    </message>
    <message>
        <source>Hodnota --motor musí být A nebo B: %1</source>
        <translation>The value of --motor must be A or B: %1</translation>
    </message>
    <message>
        <source>Hodnota %1 musí být nezáporné číslo: %2</source>
        <translation>The value of %1 must be a non-negative number: %2</translation>
    </message>
    <message>
        <source>Požadavek %1 potřebuje ladění: příkaz tune nebo volbu --tune.</source>
        <translation>Expectation %1 needs tuning: the tune command or the --tune option.</translation>
    </message>
    <message>
        <source>Požadavek %1 se týká motoru, který se neladí.</source>
        <translation>Expectation %1 is on a motor that is not tuned.</translation>
    </message>
    <message>
        <source>Hodnota --levels musí být celá čísla 0–255 oddělená čárkou, každé jiné než předchozí: %1</source>
        <translation>--levels must be whole numbers 0–255 separated by commas, each other than the one before: %1</translation>
    </message>
    <message>
        <source>Volba --levels chce aspoň dvě hodnoty: %1</source>
        <translation>--levels needs two values at least: %1</translation>
    </message>
    <message>
        <source>Hodnota --settle musí být počet sekund 0–3600: %1</source>
        <translation>--settle must be a number of seconds 0–3600: %1</translation>
    </message>
    <message>
        <source>sweep: žádané hodnoty 0–255 oddělené čárkou, na které krokuje jednu po druhé, např. 50,90,130,170,210; s --motor jen jeden motor, druhý drží na 0.</source>
        <translation>sweep: set-points 0–255 separated by commas, stepped to one after another, e.g. 50,90,130,170,210; with --motor only that motor, the other held at 0.</translation>
    </message>
    <message>
        <source>SEZNAM</source>
        <translation>LIST</translation>
    </message>
    <message>
        <source>sweep: po poslední hodnotě krokuje po týchž zpět dolů.</source>
        <translation>sweep: after the last level, steps back down the same ones.</translation>
    </message>
    <message>
        <source>sweep PORT --levels L,L,… [volby] krokuje žádanou hodnotu po schodech (s --down i zpět) a z kroků
čte statickou charakteristiku, pásmo necitlivosti, omezení výstupu, hysterezi a model pro
každý stupeň; všechny kroky uloží -o do jednoho souboru, který čtou analyze a tune.</source>
        <translation>sweep PORT --levels L,L,… [options] steps the set-point up a staircase (with --down back down too) and
reads from the steps the static characteristic, the deadband, the output limit, the hysteresis and
a model per level; -o keeps every step in one file, which analyze and tune read.</translation>
    </message>
    <message>
        <source>Použití: prechodovka-cli ports [--json [SOUBOR]]
         prechodovka-cli measure PORT --a N --b N [volby]
         prechodovka-cli analyze SOUBOR.csv [volby]
         prechodovka-cli tune SOUBOR.csv [volby]
         prechodovka-cli sweep PORT --levels L,L,… [volby]
Volby vypíše: prechodovka-cli --help
</source>
        <translation>Usage: prechodovka-cli ports [--json [FILE]]
       prechodovka-cli measure PORT --a N --b N [options]
       prechodovka-cli analyze FILE.csv [options]
       prechodovka-cli tune FILE.csv [options]
       prechodovka-cli sweep PORT --levels L,L,… [options]
Options: prechodovka-cli --help
</translation>
    </message>
    <message>
        <source>Hodnota --controller-period musí být 0 (spojitý regulátor) nebo aspoň %1 vzorku: %2</source>
        <translation>The value of --controller-period must be 0 (a continuous controller) or at least %1 of a sample: %2</translation>
    </message>
    <message>
        <source>Perioda vzorkování v ms: časy v ms místo ve vzorcích (výchozí: jak ji udává soubor, jinak ve vzorcích).</source>
        <translation>Sample period in ms: times in ms instead of samples (default: as the file gives it, else samples).</translation>
    </message>
    <message>
        <source>Měří přechodovou charakteristiku dvou motorů řadiče na sériové lince bez okna, pro zkušební
stanice a CI. Příkazy:
  ports [--json [SOUBOR]]              porty, které by nabídlo okno
  measure PORT --a N --b N [volby]     jedno nebo více měření
  analyze SOUBOR.csv [volby]           údaje, model a verdikty z uloženého měření
  tune SOUBOR.csv [volby]              totéž a nastavení regulátoru podle pravidel ladění
Návratový kód: 0 požadavky splněny, 1 některý nesplněn, 2 chybné použití, 3 selhal port,
řadič nebo soubor, 130 přerušeno (Ctrl+C; SIGTERM 143, SIGHUP 129); co se změřilo, zůstane
uloženo. Údaje: initial, final, peak, rise, overshoot, settling, K, T, L, zeta, wn, rms;
s laděním (tune, measure --tune) Kp, Ti, Td, Ms, GM, PM prvního řádku motoru (první
pravidlo, PI před PID). Časy --tc a --controller-period jsou v ms, je-li známa perioda
vzorkování (--period nebo soubor), jinak ve vzorcích. Jazyk podle LC_ALL, LC_MESSAGES, LANG.
Popisuje je prechodovka-cli(1).</source>
        <translation>Measures the step response of the two motors of a controller on a serial line without a window,
for test benches and CI. Commands:
  ports [--json [FILE]]                the ports the window would offer
  measure PORT --a N --b N [options]   one or more measurements
  analyze FILE.csv [options]           figures, model and verdicts of a saved measurement
  tune FILE.csv [options]              the same and a controller&apos;s settings by the tuning rules
Exit status: 0 expectations met, 1 one not met, 2 usage error, 3 the port, the controller
or a file failed, 130 interrupted (Ctrl+C; SIGTERM 143, SIGHUP 129); what was measured stays
saved. Figures: initial, final, peak, rise, overshoot, settling, K, T, L, zeta, wn, rms;
with tuning (tune, measure --tune) Kp, Ti, Td, Ms, GM, PM of the motor&apos;s first row (the first
rule, PI before PID). The times of --tc and --controller-period are in ms when the sample
period is known (--period or the file), else in samples. The language follows LC_ALL,
LC_MESSAGES, LANG. prechodovka-cli(1) describes them.</translation>
    </message>
    <message>
        <source>Hodnota --from musí být dvojice A,B celých čísel 0–255, např. 0,0: %1</source>
        <translation>The value of --from must be a pair A,B of whole numbers 0–255, e.g. 0,0: %1</translation>
    </message>
    <message>
        <source>Žádané hodnoty A,B, ze kterých skok vychází: pošle je, použije a počká, než se motory ustálí (--settle); pak teprve měří skok na -a a -b.</source>
        <translation>Set-points A,B the step starts from: sends and applies them and waits for the motors to settle (--settle); only then measures the step to -a and -b.</translation>
    </message>
    <message>
        <source>Volba --levels bere nejvýše %1 hodnot.</source>
        <translation>--levels takes %1 values at most.</translation>
    </message>
    <message>
        <source>S --from: kolik sekund se motory ustalují před skokem (výchozí jako --rest); sweep: kolik sekund čeká po každém kroku, než pošle další (výchozí 1).</source>
        <translation>With --from: how many seconds the motors settle before the step (default as --rest); sweep: how many seconds it waits after each step before the next (default 1).</translation>
    </message>
    <message>
        <source>Volba --settle platí jen s --from.</source>
        <translation>The option --settle holds only with --from.</translation>
    </message>
    <message>
        <source>Hodnota --ms musí být číslo %1–%2: %3</source>
        <translation>The value of --ms must be a number %1–%2: %3</translation>
    </message>
    <message>
        <source>tune: jeden regulátor s Ms ≤ --ms na modelu každého kroku (souboru ze sweep), vlastní SIMC každého kroku s jeho Ms na ostatních a rozvrh zesílení.</source>
        <translation>tune: one controller with Ms ≤ --ms on every step&apos;s model (of a sweep&apos;s file), each step&apos;s own SIMC with its Ms on the others, and a gain schedule.</translation>
    </message>
    <message>
        <source>S --robust: uloží rozvrh zesílení jako CSV, nebo JSON, končí-li název .json; - je standardní výstup.</source>
        <translation>With --robust: saves the gain schedule as CSV, or as JSON where the name ends in .json; - is standard output.</translation>
    </message>
    <message>
        <source>Volba %1 platí jen s --robust.</source>
        <translation>Option %1 applies only with --robust.</translation>
    </message>
    <message>
        <source>Na standardní výstup může jít jen jedno z --schedule a --json.</source>
        <translation>Only one of --schedule and --json may write to standard output.</translation>
    </message>
    <message>
        <source>Pravidlo ladění: robust, simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20 nebo all (výchozí simc); lze opakovat nebo oddělit čárkou.</source>
        <translation>Tuning rule: robust, simc, amigo, lambda, imc, zn, cohen-coon, chr0, chr20 or all (default simc); may be repeated or separated by commas.</translation>
    </message>
    <message>
        <source>S --robust nebo --rule robust: nejvyšší citlivost Ms, 1,2–2,0 (výchozí 1,4).</source>
        <translation>With --robust or --rule robust: the largest sensitivity Ms, 1.2–2.0 (default 1.4).</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Vypíše tuto nápovědu a skončí.</source>
        <translation>Displays this help and exits.</translation>
    </message>
    <message>
        <source>Vypíše verzi programu a skončí.</source>
        <translation>Displays the version of the program and exits.</translation>
    </message>
    <message>
        <source>Měří a kreslí přechodovou charakteristiku dvou motorů řadiče na sériové lince.
Bez voleb otevře okno programu. Přijímá i standardní volby Qt, např. -platform NÁZEV.
Klávesové zkratky, údaje měření a export popisuje prechodovka(1).</source>
        <translation>Measures and plots the step response of the two motors of a controller on a serial line.
Without options it opens the program&apos;s window. It also takes Qt&apos;s standard options, e.g. -platform NAME.
prechodovka(1) describes the keyboard shortcuts, the read-out and the export.</translation>
    </message>
    <message>
        <source>Neznámý argument: %1</source>
        <translation>Unknown argument: %1</translation>
    </message>
    <message>
        <source>Volby vypíše: prechodovka --help
</source>
        <translation>For the options: prechodovka --help
</translation>
    </message>
</context>
<context>
    <name>ControllerTuning</name>
    <message>
        <source>Ladění regulátoru…</source>
        <translation>Controller tuning…</translation>
    </message>
</context>
<context>
    <name>HandlerGuard</name>
    <message>
        <source>Neznámá chyba</source>
        <extracomment>An exception that carries no message of its own reached the error box</extracomment>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>bez spuštění</source>
        <translation>no trigger</translation>
    </message>
    <message>
        <source>Historie měření</source>
        <translation>Measurement history</translation>
    </message>
    <message>
        <source>Otevřít v hlavním okně</source>
        <translation>Open in the main window</translation>
    </message>
    <message>
        <source>Přesunout do koše</source>
        <translation>Move to trash</translation>
    </message>
    <message>
        <source>Zaškrtnutá měření</source>
        <translation>Checked measurements</translation>
    </message>
    <message>
        <source>Měření v deníku</source>
        <translation>Measurements in the journal</translation>
    </message>
    <message>
        <source>Údaje zaškrtnutých měření</source>
        <translation>Figures of the checked measurements</translation>
    </message>
    <message>
        <source>Soubor %1 nelze přesunout do koše: %2</source>
        <translation>Cannot move file %1 to the trash: %2</translation>
    </message>
    <message>
        <source>krok %1 z %1</source>
        <extracomment>in the history&apos;s legend: a sweep&apos;s file is drawn as its last step, %1 of %1</extracomment>
        <translation>step %1 of %1</translation>
    </message>
</context>
<context>
    <name>IdentificationTexts</name>
    <message>
        <source>MNČ: 1. řád se zpožděním</source>
        <extracomment>Least-squares fit of a first-order model with dead time.</extracomment>
        <translation>Least squares: first order with dead time</translation>
    </message>
    <message>
        <source>MNČ: 2. řád se zpožděním</source>
        <extracomment>Least-squares fit of a second-order model with dead time.</extracomment>
        <translation>Least squares: second order with dead time</translation>
    </message>
    <message>
        <source>Smith (28,3 %, 63,2 %)</source>
        <translation>Smith (28.3 %, 63.2 %)</translation>
    </message>
    <message>
        <source>Sundaresan–Krishnaswamy (35,3 %, 85,3 %)</source>
        <translation>Sundaresan–Krishnaswamy (35.3 %, 85.3 %)</translation>
    </message>
    <message>
        <source>Broida (28 %, 40 %)</source>
        <translation>Broida (28 %, 40 %)</translation>
    </message>
    <message>
        <source>Küpfmüller (Tu, Tg)</source>
        <translation>Küpfmüller (Tu, Tg)</translation>
    </message>
    <message>
        <source>Strejc</source>
        <translation>Strejc</translation>
    </message>
    <message>
        <source>Překmit a doba vrcholu</source>
        <translation>Overshoot and peak time</translation>
    </message>
    <message>
        <source>1. řád</source>
        <translation>1st order</translation>
    </message>
    <message>
        <source>2. řád</source>
        <translation>2nd order</translation>
    </message>
    <message>
        <source>integrační</source>
        <extracomment>The integrating model K·e^(−Ls)/s in the command line&apos;s table of models.</extracomment>
        <translation>integrating</translation>
    </message>
    <message>
        <source>K</source>
        <translation>K</translation>
    </message>
    <message>
        <source>T</source>
        <translation>T</translation>
    </message>
    <message>
        <source>L</source>
        <translation>L</translation>
    </message>
    <message>
        <source>n</source>
        <translation>n</translation>
    </message>
    <message>
        <source>ζ</source>
        <translation>ζ</translation>
    </message>
    <message>
        <source>ωn</source>
        <translation>ωn</translation>
    </message>
    <message>
        <source>RMS</source>
        <translation>RMS</translation>
    </message>
    <message>
        <source>Zesílení: změna výstupu na jednotku změny žádané hodnoty, když měření začíná z klidu po spuštění; jinak skok výstupu v dílcích.</source>
        <translation>Gain: the change of the output per unit change of the set-point when the measurement starts from rest at its trigger; otherwise the output&apos;s step in counts.</translation>
    </message>
    <message>
        <source>Časová konstanta.</source>
        <translation>Time constant.</translation>
    </message>
    <message>
        <source>Časová konstanta ve vzorcích (vz.).</source>
        <translation>Time constant in samples (smp.).</translation>
    </message>
    <message>
        <source>Dopravní zpoždění (u Küpfmüllera Tu, u Strejce zpoždění navíc).</source>
        <translation>Dead time (Tu for Küpfmüller, the extra dead time for Strejc).</translation>
    </message>
    <message>
        <source>Dopravní zpoždění ve vzorcích (u Küpfmüllera Tu, u Strejce zpoždění navíc).</source>
        <translation>Dead time in samples (Tu for Küpfmüller, the extra dead time for Strejc).</translation>
    </message>
    <message>
        <source>Řád: počet stejných setrvačností podle Strejcovy tabulky.</source>
        <translation>Order: the number of equal lags by Strejc&apos;s table.</translation>
    </message>
    <message>
        <source>Poměrné tlumení.</source>
        <translation>Damping ratio.</translation>
    </message>
    <message>
        <source>Vlastní frekvence netlumených kmitů v rad/s.</source>
        <translation>Undamped natural frequency in rad/s.</translation>
    </message>
    <message>
        <source>Vlastní frekvence netlumených kmitů v radiánech na vzorek.</source>
        <translation>Undamped natural frequency in radians per sample.</translation>
    </message>
    <message>
        <source>Střední kvadratická odchylka modelu metody od změřené křivky, v dílcích.</source>
        <translation>Root mean square deviation of the method&apos;s model from the measured curve, in counts.</translation>
    </message>
    <message>
        <source>Skok je menší než 2 dílky: křivku nelze identifikovat.</source>
        <translation>The step is smaller than 2 counts: the curve cannot be identified.</translation>
    </message>
    <message>
        <source>Příliš málo vzorků pro proložení modelu.</source>
        <translation>Too few samples to fit a model.</translation>
    </message>
    <message>
        <source>Křivka dosahuje meze 0 nebo 255: může být oříznutá a hodnoty zkreslené.</source>
        <translation>The curve reaches the limit 0 or 255: it may be clipped and the values distorted.</translation>
    </message>
    <message>
        <source>Křivka se do konce neustálila: poslední desetina se mění o více než 2 % skoku.</source>
        <translation>The curve has not settled: its last tenth still moves by more than 2 % of the step.</translation>
    </message>
    <message>
        <source>Broida: L/T je 0,25 nebo více, mimo rozsah platnosti metody.</source>
        <translation>Broida: L/T is 0.25 or more, outside the method&apos;s range.</translation>
    </message>
    <message>
        <source>G_%1(s) = %2 / %3</source>
        <extracomment>The model as a transfer function: %1 the motor (A, B), %2 its numerator, %3 its denominator.</extracomment>
        <translation>G_%1(s) = %2 / %3</translation>
    </message>
    <message>
        <source>(čas v s)</source>
        <translation>(time in s)</translation>
    </message>
    <message>
        <source>(čas ve vzorcích)</source>
        <translation>(time in samples)</translation>
    </message>
    <message>
        <source>Vzorek %1</source>
        <translation>Sample %1</translation>
    </message>
    <message>
        <source>Vzorek %1 (%2)</source>
        <extracomment>The pointer&apos;s sample: %1 its index, %2 its time.</extracomment>
        <translation>Sample %1 (%2)</translation>
    </message>
    <message>
        <source>Některá metoda dala záporné dopravní zpoždění: odezva nemůže začít před skokem, uvedeno je 0.</source>
        <translation>A method gave a negative dead time: a response cannot start before its step, so 0 is given.</translation>
    </message>
    <message>
        <source>Proložení skončilo na mezi parametru: hodnota, která je jen mezí, je vynechána (–).</source>
        <translation>A fit ended at a bound of a parameter: a value that is only the bound is left out (–).</translation>
    </message>
    <message>
        <source>Křivka je rampa: zvolen integrační model K·e^(−Ls)/s, K je přírůstek za jednotku času.</source>
        <translation>The curve is a ramp: the integrating model K·e^(−Ls)/s is chosen, K being the rise per unit of time.</translation>
    </message>
    <message>
        <source>Soustava je rychlejší než vzorkování: z 10 % na 90 % skoku dojde za jeden vzorek, její časové konstanty nejsou vidět.</source>
        <translation>The plant is faster than the sampling: it goes from 10 % to 90 % of the step within one sample, so its time constants cannot be seen.</translation>
    </message>
    <message>
        <source>Křivka se při spuštění ještě pohybovala (nejdřív jde proti směru skoku): zesílení a časy jsou zkreslené.</source>
        <translation>The curve was still moving at the trigger (it first moves against its step): the gain and the times are distorted.</translation>
    </message>
    <message>
        <source>Křivka nezačíná z klidu: motor po zastavení ještě nedoběhl, změřený skok je menší než poslaný.</source>
        <translation>The curve does not start from rest: the motor had not stopped after the Stop, so the step measured is smaller than the one sent.</translation>
    </message>
    <message>
        <source>Křivka se při spuštění ještě pohybovala (ve směru skoku ještě před odezvou): zesílení a časy jsou zkreslené.</source>
        <translation>The curve was still moving at the trigger (in its step&apos;s direction before the response began): the gain and the times are distorted.</translation>
    </message>
</context>
<context>
    <name>IdentificationWindow</name>
    <message>
        <source>Identifikace</source>
        <translation>Identification</translation>
    </message>
    <message>
        <source>Perioda vzorkování:</source>
        <translation>Sample period:</translation>
    </message>
    <message>
        <source>vzorky</source>
        <extracomment>Shown in the empty period field: times are then in samples.</extracomment>
        <translation>samples</translation>
    </message>
    <message>
        <source>Délka jednoho vzorku v milisekundách; prázdné pole: časy ve vzorcích.</source>
        <translation>How long one sample is, in milliseconds; an empty field: times in samples.</translation>
    </message>
    <message>
        <source>Motor %1</source>
        <translation>Motor %1</translation>
    </message>
    <message>
        <source>Identifikace, motor %1</source>
        <translation>Identification, motor %1</translation>
    </message>
    <message>
        <source>%1, %2, motor %3: %4</source>
        <extracomment>A cell for screen readers: %1 the method, %2 the column, %3 the motor, %4 the value.</extracomment>
        <translation>%1, %2, motor %3: %4</translation>
    </message>
    <message>
        <source>Perioda musí být kladné číslo nejvýše %1 ms; platí dál %2.</source>
        <extracomment>%1 the largest period, in ms</extracomment>
        <translation>The period must be a positive number of at most %1 ms; %2 stays in force.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>časy ve vzorcích</source>
        <translation>times in samples</translation>
    </message>
</context>
<context>
    <name>JournalListModel</name>
    <message>
        <source>bez data</source>
        <extracomment>in the history&apos;s list, for a file whose name gives no real date</extracomment>
        <translation>undated</translation>
    </message>
    <message>
        <source>nečitelný: %1</source>
        <extracomment>in the history&apos;s list: the file cannot be read, and why (the line and what is wrong)</extracomment>
        <translation>unreadable: %1</translation>
    </message>
    <message>
        <source>Datum a čas</source>
        <translation>Date and time</translation>
    </message>
    <message>
        <source>Žád. A</source>
        <translation>Set A</translation>
    </message>
    <message>
        <source>Žád. B</source>
        <translation>Set B</translation>
    </message>
    <message>
        <source>Pracovní rozsah, %1 měření za sebou: otevře se celý v okně Pracovní rozsah, v grafu se kreslí jeho poslední krok.</source>
        <extracomment>in the history&apos;s list: the row of a sweep&apos;s file, %1 how many steps it holds</extracomment>
        <translation>Operating range, %1 measurements one after another: it opens whole in the Operating range window, the chart draws its last step.</translation>
    </message>
    <message>
        <source>kroků: %1</source>
        <extracomment>in the history&apos;s list: a sweep&apos;s file, %1 how many steps it holds</extracomment>
        <translation>steps: %1</translation>
    </message>
</context>
<context>
    <name>MeasurementExport</name>
    <message>
        <source>Uložit data…</source>
        <translation>Save data…</translation>
    </message>
    <message>
        <source>Uložit obrázek…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>Kopírovat</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Soubor nelze uložit: %1: %2</source>
        <translation>Cannot save the file: %1: %2</translation>
    </message>
    <message>
        <source>Uložit data</source>
        <translation>Save data</translation>
    </message>
    <message>
        <source>Data CSV (*.csv)</source>
        <translation>CSV data (*.csv)</translation>
    </message>
    <message>
        <source>Obrázek PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Obrázek SVG (*.svg)</source>
        <translation>SVG picture (*.svg)</translation>
    </message>
    <message>
        <source>Uložit obrázek</source>
        <translation>Save picture</translation>
    </message>
    <message>
        <source>Motor A %1, motor B %2, %3</source>
        <translation>Motor A %1, motor B %2, %3</translation>
    </message>
    <message>
        <source>obrázek se nepodařilo vytvořit</source>
        <translation>the picture could not be made</translation>
    </message>
    <message>
        <source>Soubor %1 již existuje.
Chcete jej nahradit?</source>
        <translation>The file %1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>Soubor %1 je otevřené měření, nelze je jím nahradit: uložte je pod jiným jménem.</source>
        <translation>The file %1 is the measurement opened and cannot be replaced by it: save it under another name.</translation>
    </message>
</context>
<context>
    <name>MeasurementFile</name>
    <message>
        <source>soubor je větší než 1 MiB</source>
        <translation>the file is larger than 1 MiB</translation>
    </message>
    <message>
        <source>není to text v UTF-8 (binární soubor?)</source>
        <translation>not UTF-8 text (a binary file?)</translation>
    </message>
    <message>
        <source>chybí záhlaví sample,motor_a,motor_b</source>
        <translation>the header sample,motor_a,motor_b is missing</translation>
    </message>
    <message>
        <source>pole není celé číslo</source>
        <translation>a field is not a whole number</translation>
    </message>
    <message>
        <source>hodnota mimo 0–255</source>
        <translation>a value outside 0–255</translation>
    </message>
    <message>
        <source>čísla vzorků nejdou po sobě od 0</source>
        <translation>the sample numbers do not count up from 0</translation>
    </message>
    <message>
        <source>méně než 2 řádky dat</source>
        <translation>fewer than 2 data lines</translation>
    </message>
    <message>
        <source>více než 100 řádků dat</source>
        <translation>more than 100 data lines</translation>
    </message>
    <message>
        <source>Soubor %1 nelze otevřít: %2</source>
        <translation>Cannot open file %1: %2</translation>
    </message>
    <message>
        <source>Soubor %1 není tabulka měření: %2</source>
        <extracomment>%1 the file, %2 the line and what is wrong</extracomment>
        <translation>File %1 is not a measurement table: %2</translation>
    </message>
    <message>
        <source>řádek má méně než tři pole</source>
        <translation>the line has fewer than three fields</translation>
    </message>
    <message>
        <source>řádek má hodnotu ve sloupci, který záhlaví nemá</source>
        <translation>the line has a value in a column the header does not have</translation>
    </message>
    <message>
        <source>nelze otevřít: %1</source>
        <translation>cannot be opened: %1</translation>
    </message>
    <message>
        <source>není to obyčejný soubor</source>
        <extracomment>the file is a FIFO, a device or a folder</extracomment>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>řádek %1: %2</source>
        <extracomment>%1 the line number, %2 what is wrong</extracomment>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>údaj „# klíč=hodnota“ je neplatný, zdvojený nebo bez své dvojice</source>
        <extracomment>a line &quot;# key=value&quot; above the table, e.g. &quot;# to_a=300&quot; or &quot;# to_a&quot; without &quot;# to_b&quot;</extracomment>
        <translation>a “# key=value” line is invalid, repeated or without its pair</translation>
    </message>
    <message>
        <source>perioda vzorkování period_ms mimo rozsah (nejvýše hodina)</source>
        <extracomment>&quot;period_ms&quot; is the key in the file, not translated</extracomment>
        <translation>sample period period_ms out of range (an hour at most)</translation>
    </message>
    <message>
        <source>soubor obsahuje několik měření za sebou (pracovní rozsah); čte je prechodovka-cli analyze</source>
        <extracomment>a sweep&apos;s file: several measurements one after another</extracomment>
        <translation>the file holds several measurements one after another (an operating range); prechodovka-cli analyze reads them</translation>
    </message>
</context>
<context>
    <name>MeasurementHistory</name>
    <message>
        <source>Historie…</source>
        <translation>History…</translation>
    </message>
</context>
<context>
    <name>MeasurementJournal</name>
    <message>
        <source>složku nelze vytvořit</source>
        <translation>cannot create the folder</translation>
    </message>
</context>
<context>
    <name>MeasurementOpening</name>
    <message>
        <source>Otevřít měření…</source>
        <translation>Open measurement…</translation>
    </message>
    <message>
        <source>Otevřít jako referenci…</source>
        <translation>Open as reference…</translation>
    </message>
    <message>
        <source>Data CSV (*.csv);;Všechny soubory (*)</source>
        <translation>CSV data (*.csv);;All files (*)</translation>
    </message>
</context>
<context>
    <name>MeasurementPanel</name>
    <message>
        <source>Průběh měření</source>
        <translation>Measurement progress</translation>
    </message>
    <message>
        <source>%1, motor %2</source>
        <extracomment>what a screen reader says of a figure&apos;s cell, e.g. &quot;Náběh, motor A&quot;</extracomment>
        <translation>%1, motor %2</translation>
    </message>
    <message>
        <source>%1, motor %2, rozdíl od reference</source>
        <extracomment>what a screen reader says of a difference&apos;s cell, e.g. &quot;Náběh, motor A, rozdíl od reference&quot;</extracomment>
        <translation>%1, motor %2, difference from the reference</translation>
    </message>
    <message>
        <source>Otevřeno: %1</source>
        <extracomment>the progress line after a measurement was opened from a file</extracomment>
        <translation>Opened: %1</translation>
    </message>
</context>
<context>
    <name>MeasurementPicture</name>
    <message>
        <source>Žádané hodnoty: A %1, B %2</source>
        <translation>Set-points: A %1, B %2</translation>
    </message>
    <message>
        <source>Spuštěno %1</source>
        <translation>Triggered %1</translation>
    </message>
    <message>
        <source>Záznamy bez spuštění</source>
        <translation>Records without a trigger</translation>
    </message>
    <message>
        <source>d. M. yyyy H:mm:ss</source>
        <extracomment>How the caption writes the trigger&apos;s date and time, in QDateTime::toString()&apos;s format.</extracomment>
        <translation>yyyy-MM-dd HH:mm:ss</translation>
    </message>
</context>
<context>
    <name>MeasurementRun</name>
    <message>
        <source>Mezitím bylo spuštěno jiné měření na stejném portu.</source>
        <translation>Another measurement was started on the same port meanwhile.</translation>
    </message>
</context>
<context>
    <name>MeasurementTexts</name>
    <message>
        <source>Měření… %1/%2</source>
        <translation>Measuring… %1/%2</translation>
    </message>
    <message>
        <source>Hotovo</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Řadič neodpovídá (%1/%2)</source>
        <translation>Controller not answering (%1/%2)</translation>
    </message>
    <message>
        <source>Měření přerušeno (%1/%2)</source>
        <translation>Measurement cancelled (%1/%2)</translation>
    </message>
    <message>
        <source>Záznamy bez spuštění</source>
        <translation>Records without a trigger</translation>
    </message>
    <message>
        <source>Počátek</source>
        <translation>Initial</translation>
    </message>
    <message>
        <source>Konec</source>
        <translation>Final</translation>
    </message>
    <message>
        <source>Náběh</source>
        <translation>Rise</translation>
    </message>
    <message>
        <source>Překmit</source>
        <translation>Overshoot</translation>
    </message>
    <message>
        <source>Ustálení</source>
        <translation>Settling</translation>
    </message>
    <message>
        <source>Počáteční hodnota: první vykreslený vzorek.</source>
        <translation>Initial value: the first sample drawn.</translation>
    </message>
    <message>
        <source>Konečná hodnota: poslední vykreslený vzorek; skok je rozdíl konečné a počáteční hodnoty.</source>
        <translation>Final value: the last sample drawn; the step is the final value minus the initial value.</translation>
    </message>
    <message>
        <source>Náběh: doba, za kterou odezva přejde od 10 % do 90 % skoku, ve vzorcích (vz.), interpolovaná lineárně mezi vzorky.</source>
        <translation>Rise: the time the response takes to go from 10 % to 90 % of the step, in samples (smp.), interpolated linearly between samples.</translation>
    </message>
    <message>
        <source>Překmit: o kolik % skoku odezva nejvýše přesáhne konečnou hodnotu (0 %, když ji nepřesáhne).</source>
        <translation>Overshoot: by how many % of the step the response goes past the final value at most (0 % when it never does).</translation>
    </message>
    <message>
        <source>Ustálení: čas od prvního vzorku, od kterého odezva zůstane v pásmu ±2 % skoku kolem konečné hodnoty, ve vzorcích (vz.).</source>
        <translation>Settling: the time from the first sample after which the response stays within ±2 % of the step around the final value, in samples (smp.).</translation>
    </message>
</context>
<context>
    <name>ModelCurves</name>
    <message>
        <source>Model A</source>
        <translation>Model A</translation>
    </message>
    <message>
        <source>Model B</source>
        <translation>Model B</translation>
    </message>
</context>
<context>
    <name>NumberFormat</name>
    <message>
        <source>%1 vz.</source>
        <extracomment>&quot;vz.&quot; abbreviates &quot;vzorků&quot;, samples; %1 is the number</extracomment>
        <translation>%1 smp.</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 s</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 %</source>
        <translation>%1 %</translation>
    </message>
    <message>
        <source>%1 rad/vz.</source>
        <extracomment>Radians per sample; &quot;vz.&quot; abbreviates &quot;vzorek&quot;, a sample</extracomment>
        <translation>%1 rad/smp.</translation>
    </message>
    <message>
        <source>%1 rad/s</source>
        <translation>%1 rad/s</translation>
    </message>
    <message>
        <source>%1 rad/ms</source>
        <translation>%1 rad/ms</translation>
    </message>
    <message>
        <source>%1°</source>
        <translation>%1°</translation>
    </message>
</context>
<context>
    <name>PlantIdentification</name>
    <message>
        <source>Zobrazit model</source>
        <translation>Show model</translation>
    </message>
    <message>
        <source>Identifikace…</source>
        <translation>Identification…</translation>
    </message>
</context>
<context>
    <name>PortTexts</name>
    <message>
        <source>sériové číslo %1</source>
        <extracomment>A USB adapter&apos;s serial number in the list of ports</extracomment>
        <translation>serial number %1</translation>
    </message>
    <message>
        <source>týž port jako COM%1</source>
        <extracomment>An on-board serial port that the list also offers by its COM name</extracomment>
        <translation>the same port as COM%1</translation>
    </message>
</context>
<context>
    <name>RangeFigures</name>
    <message>
        <source>Motor A</source>
        <translation>Motor A</translation>
    </message>
    <message>
        <source>Motor B</source>
        <translation>Motor B</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>Motor</translation>
    </message>
    <message>
        <source>Pásmo necitlivosti</source>
        <translation>Deadband</translation>
    </message>
    <message>
        <source>Omezení výstupu</source>
        <translation>Output limit</translation>
    </message>
    <message>
        <source>od žádané</source>
        <translation>from set-point</translation>
    </message>
    <message>
        <source>Hystereze</source>
        <translation>Hysteresis</translation>
    </message>
    <message>
        <source>Krok</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Větev</source>
        <translation>Branch</translation>
    </message>
    <message>
        <source>Ustálený výstup</source>
        <translation>Steady output</translation>
    </message>
    <message>
        <source>Místní zesílení</source>
        <translation>Local gain</translation>
    </message>
    <message>
        <source>nejméně %1</source>
        <extracomment>the motor did not move at any level: the deadband reaches at least this, the highest level</extracomment>
        <translation>at least %1</translation>
    </message>
    <message>
        <source>nenalezeno</source>
        <extracomment>no level where the output stopped following the set-point</extracomment>
        <translation>not found</translation>
    </message>
    <message>
        <source>nahoru</source>
        <translation>up</translation>
    </message>
    <message>
        <source>dolů</source>
        <translation>down</translation>
    </message>
    <message>
        <source>2. řád: K %1, ζ %2, ωn %3, L %4</source>
        <extracomment>a second-order model: gain per set-point count, damping, natural frequency, dead time</extracomment>
        <translation>2nd order: K %1, ζ %2, ωn %3, L %4</translation>
    </message>
    <message>
        <source>1. řád: K %1, T %2, L %3</source>
        <extracomment>a first-order model: gain per set-point count, time constant, dead time</extracomment>
        <translation>1st order: K %1, T %2, L %3</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Model kroku: K na jednotku žádané hodnoty, T nebo ζ a ωn, L</source>
        <translation>The step&apos;s model: K per set-point unit, T or ζ and ωn, L</translation>
    </message>
</context>
<context>
    <name>RangeWindow</name>
    <message>
        <source>Uložit data pracovního rozsahu</source>
        <translation>Save operating range data</translation>
    </message>
    <message>
        <source>Data CSV (*.csv);;Všechny soubory (*)</source>
        <translation>CSV data (*.csv);;All files (*)</translation>
    </message>
    <message>
        <source>Pracovní rozsah</source>
        <translation>Operating range</translation>
    </message>
    <message>
        <source>Ú&amp;rovně:</source>
        <translation>Le&amp;vels:</translation>
    </message>
    <message>
        <source>Žádané hodnoty obou motorů 0–255 oddělené čárkou, nejméně dvě</source>
        <translation>Set-points of both motors 0–255 separated by commas, at least two</translation>
    </message>
    <message>
        <source>Nahoru i zpět d&amp;olů</source>
        <translation>Up and back d&amp;own</translation>
    </message>
    <message>
        <source>&amp;Ustálení:</source>
        <translation>S&amp;ettle:</translation>
    </message>
    <message>
        <source> s</source>
        <translation> s</translation>
    </message>
    <message>
        <source>Doba mezi koncem jednoho měření a spuštěním dalšího</source>
        <translation>Time between the end of one measurement and the start of the next</translation>
    </message>
    <message>
        <source>&amp;Spustit</source>
        <translation>&amp;Run</translation>
    </message>
    <message>
        <source>S&amp;top</source>
        <translation>S&amp;top</translation>
    </message>
    <message>
        <source>Uložit &amp;data…</source>
        <translation>Save &amp;data…</translation>
    </message>
    <message>
        <source>%v z %m</source>
        <extracomment>progress of the sweep: levels measured of all</extracomment>
        <translation>%v of %m</translation>
    </message>
    <message>
        <source>Průběh měření rozsahu</source>
        <translation>Operating range progress</translation>
    </message>
    <message>
        <source>Stav měření rozsahu</source>
        <translation>Operating range status</translation>
    </message>
    <message>
        <source>Rozsah &amp;motorů:</source>
        <translation>&amp;Motor ranges:</translation>
    </message>
    <message>
        <source>&amp;Kroky:</source>
        <translation>Ste&amp;ps:</translation>
    </message>
    <message>
        <source>Rozsah motorů</source>
        <translation>Motor ranges</translation>
    </message>
    <message>
        <source>Kroky</source>
        <translation>Steps</translation>
    </message>
    <message>
        <source>Úrovně musí být celá čísla 0–255 oddělená čárkou, nejméně dvě a žádná dvakrát za sebou.</source>
        <translation>Levels must be whole numbers 0–255 separated by commas, at least two and none twice in a row.</translation>
    </message>
    <message>
        <source>Port není otevřený: otevřete jej v hlavním okně.</source>
        <translation>The port is not open: open it in the main window.</translation>
    </message>
    <message>
        <source>Úroveň %1 z %2: žádaná hodnota %3</source>
        <extracomment>the sweep measures its step %1 of %2, both motors at set-point %3</extracomment>
        <translation>Level %1 of %2: set-point %3</translation>
    </message>
    <message>
        <source>Hotovo: změřeno %1 z %2 úrovní.</source>
        <translation>Done: %1 of %2 levels measured.</translation>
    </message>
    <message>
        <source>Zastaveno po %1 z %2 úrovní, motory zastaveny.</source>
        <translation>Stopped after %1 of %2 levels, motors stopped.</translation>
    </message>
    <message>
        <source>Měření rozsahu skončilo po %1 z %2 úrovní: %3</source>
        <translation>The operating range ended after %1 of %2 levels: %3</translation>
    </message>
    <message>
        <source>pracovni-rozsah.csv</source>
        <extracomment>the file name offered for a sweep&apos;s data</extracomment>
        <translation>operating-range.csv</translation>
    </message>
    <message>
        <source>Soubor %1 nelze uložit: %2</source>
        <translation>Cannot save file %1: %2</translation>
    </message>
    <message>
        <source>Uloženo do %1.</source>
        <translation>Saved to %1.</translation>
    </message>
    <message>
        <source>Soubor %1 se zde neukáže: měření rozsahu právě běží.</source>
        <extracomment>%1 a sweep&apos;s file opened while the window&apos;s own sweep runs</extracomment>
        <translation>File %1 is not shown here: the range sweep is running.</translation>
    </message>
    <message>
        <source>Otevřeno ze souboru %1, úrovní: %2.</source>
        <extracomment>%1 the file, %2 how many steps it holds</extracomment>
        <translation>Opened from file %1, levels: %2.</translation>
    </message>
</context>
<context>
    <name>ReferenceCurves</name>
    <message>
        <source>Nastavit jako referenci</source>
        <translation>Set as reference</translation>
    </message>
    <message>
        <source>Zrušit referenci</source>
        <translation>Clear reference</translation>
    </message>
    <message>
        <source>Reference A</source>
        <translation>Reference A</translation>
    </message>
    <message>
        <source>Reference B</source>
        <translation>Reference B</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>%1: A %2, B %3, %4, %5 dvojic
</source>
        <translation>%1: A %2, B %3, %4, %5 pairs
</translation>
    </message>
    <message>
        <source>%1: %2 dvojic
</source>
        <translation>%1: %2 pairs
</translation>
    </message>
    <message>
        <source>Motor %1</source>
        <translation>Motor %1</translation>
    </message>
    <message>
        <source>ok</source>
        <extracomment>The verdict of an expectation that holds; scripts may look for it</extracomment>
        <translation>ok</translation>
    </message>
    <message>
        <source>FAIL</source>
        <translation>FAIL</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Model</translation>
    </message>
    <message>
        <source>Pravidlo</source>
        <translation>Rule</translation>
    </message>
    <message>
        <source>Regulátor</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>%1: A %2 → %3, B %4 → %5, %6, %7 dvojic
</source>
        <extracomment>The set-points each motor stepped from and to, the time, the pairs</extracomment>
        <translation>%1: A %2 → %3, B %4 → %5, %6, %7 pairs
</translation>
    </message>
</context>
<context>
    <name>ResponsePlot</name>
    <message>
        <source>výstup</source>
        <translation>output</translation>
    </message>
    <message>
        <source>akční veličina</source>
        <translation>controller output</translation>
    </message>
    <message>
        <source>žádaná hodnota</source>
        <translation>set-point</translation>
    </message>
    <message>
        <source>změřená přechodovka</source>
        <translation>measured step response</translation>
    </message>
    <message>
        <source>Skok žádané hodnoty v čase 0, porucha na vstupu soustavy (%1) od %2; čas ve vzorcích měření.</source>
        <translation>Set-point step at time 0, a load at the plant&apos;s input (%1) from %2; time in samples of the measurement.</translation>
    </message>
    <message>
        <source>Bez předpovědi: řádek nemá nastavení nebo perioda regulátoru je 0.</source>
        <translation>No prediction: the row has no settings or the controller period is 0.</translation>
    </message>
    <message>
        <source>Předpovězená odezva</source>
        <translation>Predicted response</translation>
    </message>
    <message>
        <source>Změřená přechodovka</source>
        <translation>Measured step response</translation>
    </message>
    <message>
        <source>Žádaná hodnota</source>
        <translation>Set-point</translation>
    </message>
    <message>
        <source>Akční veličina</source>
        <translation>Controller output</translation>
    </message>
    <message>
        <source>Výstup</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Předpovězená akční veličina</source>
        <translation>Predicted controller output</translation>
    </message>
    <message>
        <source>Akční veličina v dílcích žádané hodnoty</source>
        <translation>Controller output in set-point counts</translation>
    </message>
    <message>
        <source>Akční veličina v jednotkách skoku vstupu</source>
        <translation>Controller output in units of the input step</translation>
    </message>
</context>
<context>
    <name>TForm1</name>
    <message>
        <source>Měření přechodového děje</source>
        <translation>Step response measurement</translation>
    </message>
    <message>
        <source>Motor A:</source>
        <translation>Motor A:</translation>
    </message>
    <message>
        <source>Motor B:</source>
        <translation>Motor B:</translation>
    </message>
    <message>
        <source>COM port:</source>
        <translation>COM port:</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Otevřít port</source>
        <translation>Open port</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Přechodovka</source>
        <extracomment>Starts a step-response measurement.</extracomment>
        <translation>Step response</translation>
    </message>
    <message>
        <source>Zavřít port</source>
        <translation>Close port</translation>
    </message>
    <message>
        <source>Nastav. plynule</source>
        <extracomment>Check box: every slider movement is applied at once.</extracomment>
        <translation>Apply live</translation>
    </message>
    <message>
        <source>Deník měření se nevede: %1: %2</source>
        <translation>The measurement journal is not being kept: %1: %2</translation>
    </message>
    <message>
        <source>Pracovní rozsah…</source>
        <translation>Operating range…</translation>
    </message>
</context>
<context>
    <name>TimeField</name>
    <message>
        <source>vz.</source>
        <translation>smp.</translation>
    </message>
</context>
<context>
    <name>TuningRowCells</name>
    <message>
        <source>Nestabilní smyčka: takto nastavený regulátor motor rozkmitá.</source>
        <translation>Unstable loop: a controller set so makes the motor oscillate.</translation>
    </message>
    <message>
        <source>Malá robustnost (Ms nad 2 nebo PM pod 30°): malá změna soustavy smyčku rozkmitá.</source>
        <translation>Poor robustness (Ms above 2 or PM below 30°): a small change of the plant makes the loop oscillate.</translation>
    </message>
    <message>
        <source>vz.</source>
        <translation>smp.</translation>
    </message>
    <message>
        <source>dílky × vz.</source>
        <translation>counts × samples</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <extracomment>A copied column&apos;s header: %1 its name, %2 the unit of its numbers.</extracomment>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>dílky × ms</source>
        <extracomment>IAE&apos;s unit in the copied header: counts times milliseconds, or times samples, as its cells.</extracomment>
        <translation>counts × ms</translation>
    </message>
</context>
<context>
    <name>TuningTableModel</name>
    <message>
        <source>%1, %2, motor %3, %4: %5</source>
        <extracomment>A cell for screen readers: %1 the rule, %2 the column, %3 the motor, %4 PI or PID, %5 the value.</extracomment>
        <translation>%1, %2, motor %3, %4: %5</translation>
    </message>
    <message>
        <source>bez poznámky</source>
        <translation>no notes</translation>
    </message>
    <message>
        <source>Motor %1, %2</source>
        <translation>Motor %1, %2</translation>
    </message>
    <message>
        <source>Ms %1 je nad cílem %2.</source>
        <extracomment>%1 the row&apos;s Ms, %2 the robust row&apos;s target.</extracomment>
        <translation>Ms %1 is above the target %2.</translation>
    </message>
</context>
<context>
    <name>TuningTexts</name>
    <message>
        <source>SIMC (Skogestad)</source>
        <translation>SIMC (Skogestad)</translation>
    </message>
    <message>
        <source>AMIGO (Åström–Hägglund)</source>
        <translation>AMIGO (Åström–Hägglund)</translation>
    </message>
    <message>
        <source>Lambda (Dahlin)</source>
        <translation>Lambda (Dahlin)</translation>
    </message>
    <message>
        <source>IMC (Rivera, Morari, Skogestad)</source>
        <translation>IMC (Rivera, Morari, Skogestad)</translation>
    </message>
    <message>
        <source>Ziegler–Nichols (přechodová charakteristika)</source>
        <extracomment>The Ziegler-Nichols rule from the step response (reaction curve).</extracomment>
        <translation>Ziegler–Nichols (reaction curve)</translation>
    </message>
    <message>
        <source>Cohen–Coon</source>
        <translation>Cohen–Coon</translation>
    </message>
    <message>
        <source>Chien–Hrones–Reswick (0 %)</source>
        <extracomment>Chien-Hrones-Reswick for the set-point response without overshoot.</extracomment>
        <translation>Chien–Hrones–Reswick (0 %)</translation>
    </message>
    <message>
        <source>Chien–Hrones–Reswick (20 %)</source>
        <extracomment>Chien-Hrones-Reswick for the set-point response with 20 % overshoot.</extracomment>
        <translation>Chien–Hrones–Reswick (20 %)</translation>
    </message>
    <message>
        <source>PI</source>
        <translation>PI</translation>
    </message>
    <message>
        <source>PID</source>
        <translation>PID</translation>
    </message>
    <message>
        <source>Kp</source>
        <translation>Kp</translation>
    </message>
    <message>
        <source>Ti</source>
        <translation>Ti</translation>
    </message>
    <message>
        <source>Td</source>
        <translation>Td</translation>
    </message>
    <message>
        <source>Ms</source>
        <translation>Ms</translation>
    </message>
    <message>
        <source>GM</source>
        <extracomment>Gain margin.</extracomment>
        <translation>GM</translation>
    </message>
    <message>
        <source>PM</source>
        <extracomment>Phase margin.</extracomment>
        <translation>PM</translation>
    </message>
    <message>
        <source>Překmit</source>
        <translation>Overshoot</translation>
    </message>
    <message>
        <source>Ustálení</source>
        <translation>Settling</translation>
    </message>
    <message>
        <source>IAE</source>
        <translation>IAE</translation>
    </message>
    <message>
        <source>Poznámky</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Zesílení regulátoru v ideálním tvaru Kp (1 + 1/(Ti s) + Td s / (1 + Td s / 10)), na dílek žádané hodnoty motoru, když je krok vstupu znám.</source>
        <translation>Controller gain in the ideal form Kp (1 + 1/(Ti s) + Td s / (1 + Td s / 10)), per count of the motor&apos;s set-point where the input step is known.</translation>
    </message>
    <message>
        <source>Integrační časová konstanta.</source>
        <translation>Integral time.</translation>
    </message>
    <message>
        <source>Integrační časová konstanta ve vzorcích (vz.).</source>
        <translation>Integral time in samples (smp.).</translation>
    </message>
    <message>
        <source>Derivační časová konstanta (u PI žádná).</source>
        <translation>Derivative time (none for a PI).</translation>
    </message>
    <message>
        <source>Derivační časová konstanta ve vzorcích (u PI žádná).</source>
        <translation>Derivative time in samples (none for a PI).</translation>
    </message>
    <message>
        <source>Největší citlivost max |1 / (1 + L(jω))|: čím menší, tím robustnější smyčka (obvykle 1,2 až 2).</source>
        <translation>Maximum sensitivity max |1 / (1 + L(jω))|: the smaller, the more robust the loop (usually 1.2 to 2).</translation>
    </message>
    <message>
        <source>Amplitudová bezpečnost 1/|L(jω)| tam, kde fáze klesá přes −180°; ∞, když nikdy neklesne.</source>
        <translation>Gain margin 1/|L(jω)| where the phase falls through −180°; ∞ when it never does.</translation>
    </message>
    <message>
        <source>Fázová bezpečnost 180° + arg L(jωc) na frekvenci řezu ωc, kde |L| = 1.</source>
        <translation>Phase margin 180° + arg L(jωc) at the crossover frequency ωc, where |L| = 1.</translation>
    </message>
    <message>
        <source>Předpovězený překmit odezvy na skok žádané hodnoty, v % skoku.</source>
        <translation>Predicted overshoot of the response to a set-point step, in % of the step.</translation>
    </message>
    <message>
        <source>Předpovězená doba ustálení odezvy na skok žádané hodnoty do pásma 2 %.</source>
        <translation>Predicted settling time of the response to a set-point step, into a 2 % band.</translation>
    </message>
    <message>
        <source>Integrál absolutní odchylky po skoku žádané hodnoty, v dílcích × vzorcích.</source>
        <translation>Integral of the absolute error after a set-point step, in counts × samples.</translation>
    </message>
    <message>
        <source>Proč nastavení chybí nebo kde pravidlo platí jen omezeně.</source>
        <translation>Why there are no settings, or where the rule holds only in part.</translation>
    </message>
    <message>
        <source>Chybí model 2. řádu, ze kterého pravidlo vychází.</source>
        <translation>No second-order model, which the rule takes.</translation>
    </message>
    <message>
        <source>Chybí model 1. řádu, ze kterého pravidlo vychází.</source>
        <translation>No first-order model, which the rule takes.</translation>
    </message>
    <message>
        <source>Bez dopravního zpoždění a periody regulátoru (θ = 0), kterým pravidlo dělí.</source>
        <translation>No dead time and no controller period (θ = 0), which the rule divides by.</translation>
    </message>
    <message>
        <source>Zesílení modelu je 0.</source>
        <translation>The model&apos;s gain is 0.</translation>
    </message>
    <message>
        <source>λ je menší než doporučených 1,7 θ.</source>
        <translation>λ is below the recommended 1.7 θ.</translation>
    </message>
    <message>
        <source>λ je menší než doporučených 0,8 θ.</source>
        <translation>λ is below the recommended 0.8 θ.</translation>
    </message>
    <message>
        <source>θ/T leží mimo rozsah 0,1 až 1, pro který bylo pravidlo odvozeno.</source>
        <translation>θ/T lies outside 0.1 to 1, the range the rule was made for.</translation>
    </message>
    <message>
        <source>Soustava překmitá, ale pravidlo vychází z modelu 1. řádu, který to nevystihne.</source>
        <translation>The plant overshoots, but the rule takes the first-order model, which cannot show it.</translation>
    </message>
    <message>
        <source>τc musí být nezáporné číslo.</source>
        <translation>τc must be a number of at least 0.</translation>
    </message>
    <message>
        <source>Odezva na žádanou hodnotu se neustálila: smyčka je nestabilní nebo kmitá.</source>
        <translation>The set-point response did not settle: the loop is unstable or rings.</translation>
    </message>
    <message>
        <source>Odezva na poruchu se neustálila.</source>
        <translation>The load response did not settle.</translation>
    </message>
    <message>
        <source>Výstup regulátoru naráží na mez 0 až 255.</source>
        <translation>The controller&apos;s output hits its limit of 0 to 255.</translation>
    </message>
    <message>
        <source>Bez nastavení není smyčka.</source>
        <translation>No settings, no loop.</translation>
    </message>
    <message>
        <source>ωc = %1</source>
        <translation>ωc = %1</translation>
    </message>
    <message>
        <source>|L| nikde neprochází 1</source>
        <translation>|L| never passes 1</translation>
    </message>
    <message>
        <source>GM = %1 na %2</source>
        <translation>GM = %1 at %2</translation>
    </message>
    <message>
        <source>GM = ∞</source>
        <translation>GM = ∞</translation>
    </message>
    <message>
        <source>PM = %1°</source>
        <translation>PM = %1°</translation>
    </message>
    <message>
        <source>Ms = %1</source>
        <translation>Ms = %1</translation>
    </message>
    <message>
        <source>Integrál absolutní odchylky po skoku žádané hodnoty, v dílcích × ms.</source>
        <translation>Integral of the absolute error after a set-point step, in counts × ms.</translation>
    </message>
    <message>
        <source>Krok vstupu není znám: zesílení na jednotkový krok (změna výstupu brána jako krok).</source>
        <extracomment>The input&apos;s step is unknown: gains are per unit step.</extracomment>
        <translation>The input&apos;s step is unknown: gains per unit step (the output&apos;s change taken as the step).</translation>
    </message>
    <message>
        <source>Soustava je integrační: pravidlo ani regulátor pro ni nemají tvar (jen SIMC PI).</source>
        <translation>The plant integrates: this rule or controller has no form for it (only SIMC PI has).</translation>
    </message>
    <message>
        <source>Předpověď se rozbíhá: smyčka je nestabilní.</source>
        <translation>The prediction diverges: the loop is unstable.</translation>
    </message>
    <message>
        <source>Nestabilní smyčka: Ms, překmit, ustálení ani IAE nemají smysl.</source>
        <translation>Unstable loop: Ms, overshoot, settling and IAE mean nothing.</translation>
    </message>
    <message>
        <source>Malá robustnost: Ms &gt; 2 nebo PM &lt; 30°.</source>
        <translation>Poor robustness: Ms &gt; 2 or PM &lt; 30°.</translation>
    </message>
    <message>
        <source>Perioda regulátoru je kratší než 0,001 vzorku: bez předpovědi.</source>
        <translation>The controller period is shorter than 0.001 samples: no prediction.</translation>
    </message>
    <message>
        <source>Odezva na žádanou hodnotu se neustálila do %1.</source>
        <extracomment>%1 is the simulated time, e.g. &quot;20 000 vz.&quot; or &quot;2,00 s&quot;.</extracomment>
        <translation>The set-point response did not settle within %1.</translation>
    </message>
    <message>
        <source>Dopravní zpoždění modelu je pod 0,05 vzorku: θ je jen polovina periody regulátoru, u spojitého regulátoru 0,05 vz.</source>
        <translation>The model&apos;s dead time is below 0.05 samples: θ is only half the controller period, 0.05 samples for a continuous controller.</translation>
    </message>
    <message>
        <source>Robustní (Ms ≤ %1)</source>
        <extracomment>The target-Ms design: %1 the largest maximum sensitivity it allows, e.g. 1,4.</extracomment>
        <translation>Robust (Ms ≤ %1)</translation>
    </message>
    <message>
        <source>Chybí model, ze kterého návrh vychází.</source>
        <translation>No model for the design to start from.</translation>
    </message>
    <message>
        <source>Fáze modelu nikdy neklesne na −180°: integrační zesílení nemá mez, návrh není.</source>
        <translation>The model&apos;s phase never falls to −180°: the integral gain has no bound, no design.</translation>
    </message>
    <message>
        <source>Cíl Ms musí být číslo větší než 1.</source>
        <translation>The Ms target must be a number above 1.</translation>
    </message>
    <message>
        <source>Žádný stabilní regulátor nedrží cíl Ms.</source>
        <translation>No stable controller holds the Ms target.</translation>
    </message>
    <message>
        <source>Cíl Ms leží mimo rozsah %1 až %2, pro který je návrh nabízen.</source>
        <extracomment>%1 and %2 the range of Ms targets the robust design is offered for, 1,2 and 2,0.</extracomment>
        <translation>The Ms target lies outside the range %1 to %2 the design is offered for.</translation>
    </message>
</context>
<context>
    <name>TuningWindow</name>
    <message>
        <source>Ladění regulátoru</source>
        <translation>Controller tuning</translation>
    </message>
    <message>
        <source>Motor:</source>
        <translation>Motor:</translation>
    </message>
    <message>
        <source>Motor A</source>
        <translation>Motor A</translation>
    </message>
    <message>
        <source>Motor B</source>
        <translation>Motor B</translation>
    </message>
    <message>
        <source>Regulátor:</source>
        <translation>Controller:</translation>
    </message>
    <message>
        <source>τc (λ):</source>
        <extracomment>The desired closed-loop time constant (SIMC&apos;s tau_c, lambda of the lambda and IMC rules).</extracomment>
        <translation>τc (λ):</translation>
    </message>
    <message>
        <source>Žádaná časová konstanta uzavřené smyčky pro SIMC, Lambda a IMC; prázdné pole: θ, dopravní zpoždění modelu s polovinou periody regulátoru.</source>
        <translation>Desired closed-loop time constant for SIMC, Lambda and IMC; an empty field: θ, the model&apos;s dead time plus half the controller period.</translation>
    </message>
    <message>
        <source>rychlejší</source>
        <extracomment>Left end of the slider: a faster, tighter loop.</extracomment>
        <translation>faster</translation>
    </message>
    <message>
        <source>hladší</source>
        <extracomment>Right end of the slider: a smoother, more robust loop.</extracomment>
        <translation>smoother</translation>
    </message>
    <message>
        <source>τc od rychlejší po hladší</source>
        <translation>τc from faster to smoother</translation>
    </message>
    <message>
        <source>τc od θ/4 po 8 θ; uprostřed značky θ.</source>
        <translation>τc from θ/4 to 8 θ; θ at the middle mark.</translation>
    </message>
    <message>
        <source>Perioda regulátoru h:</source>
        <translation>Controller period h:</translation>
    </message>
    <message>
        <source>Nastavit předpověď jako referenci</source>
        <translation>Set the prediction as the reference</translation>
    </message>
    <message>
        <source>Předpovězená odezva vybraného řádku bude referencí hlavního grafu: další měření se s ní porovná.</source>
        <translation>The selected row&apos;s predicted response becomes the main chart&apos;s reference: the next measurement is compared with it.</translation>
    </message>
    <message>
        <source>Žádná data.</source>
        <translation>No data.</translation>
    </message>
    <message>
        <source>Křivka %1</source>
        <translation>Curve %1</translation>
    </message>
    <message>
        <source>%1 (%2): počet bodů %3, x od %4 do %5, y od %6 do %7.</source>
        <extracomment>One curve for a screen reader: %1 its name, %2 its colour, %3 how many points, x and y from-to.</extracomment>
        <translation>%1 (%2): %3 points, x %4 to %5, y %6 to %7.</translation>
    </message>
    <message>
        <source>vz.</source>
        <translation>smp.</translation>
    </message>
    <message>
        <source>θ</source>
        <translation>θ</translation>
    </message>
    <message>
        <source>θ = %1</source>
        <translation>θ = %1</translation>
    </message>
    <message>
        <source>Ladění regulátoru %2, motor %1</source>
        <extracomment>The table&apos;s name for screen readers: %1 the motor&apos;s letter, %2 PI or PID.</extracomment>
        <translation>Tuning of the %2, motor %1</translation>
    </message>
    <message>
        <source>Předpověď: %1, %2, motor %3</source>
        <translation>Prediction: %1, %2, motor %3</translation>
    </message>
    <message>
        <source>Předpověď</source>
        <translation>Prediction</translation>
    </message>
    <message>
        <source>předpověď: %1, %2, motor %3</source>
        <translation>prediction: %1, %2, motor %3</translation>
    </message>
    <message>
        <source>τc bere číslo od %1 do %2 %3; pravidla SIMC, Lambda a IMC jsou bez nastavení.</source>
        <translation>τc takes a number from %1 to %2 %3; the SIMC, Lambda and IMC rules have no settings.</translation>
    </message>
    <message>
        <source>Jak často regulátor počítá akční veličinu; prázdné pole: jeden vzorek měření; 0: spojitý regulátor.</source>
        <translation>How often the controller computes its output; empty: one sample of the measurement; 0: a continuous controller.</translation>
    </message>
    <message>
        <source>Perioda bere 0 nebo číslo od %1 do %2 %3; platí poslední přijatá.</source>
        <extracomment>%1 and %2 the shortest and longest period, %3 their unit.</extracomment>
        <translation>The period takes 0 or a number from %1 to %2 %3; the last one taken holds.</translation>
    </message>
    <message>
        <source>Bezpečnosti a předpovědi platí pro periodu regulátoru h = %1 %2</source>
        <translation>Margins and predictions hold for a controller period h = %1 %2</translation>
    </message>
    <message>
        <source>Bezpečnosti platí pro spojitý regulátor (h = 0); předpověď není.</source>
        <translation>Margins hold for a continuous controller (h = 0); there is no prediction.</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <extracomment>The selected row&apos;s notes in full under the table: %1 the rule, %2 its notes.</extracomment>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>bez poznámky</source>
        <translation>no notes</translation>
    </message>
    <message>
        <source>%1 θ</source>
        <extracomment>Placeholder of the empty tau_c field with the slider off its middle: tau_c is this many times each rule&apos;s theta.</extracomment>
        <translation>%1 θ</translation>
    </message>
    <message>
        <source>Cíl Ms:</source>
        <extracomment>The robust row&apos;s target: the largest maximum sensitivity it allows.</extracomment>
        <translation>Ms target:</translation>
    </message>
    <message>
        <source>Největší citlivost, kterou robustní návrh dovolí; prázdné pole: %1.</source>
        <translation>The largest sensitivity the robust design allows; empty: %1.</translation>
    </message>
    <message>
        <source>Cíl Ms bere číslo od %1 do %2; platí poslední přijatý.</source>
        <extracomment>%1 and %2 the least and greatest Ms target.</extracomment>
        <translation>The Ms target takes a number from %1 to %2; the last one taken holds.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>Erneut prüfen</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Schließen</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>Eingabezugriff</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>Der Eingabezugriff ist weiterhin nicht verfügbar.</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix kann in dieser Sitzung die Tastatur nicht verwenden</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix kopiert den markierten Text und fügt Übersetzungen ein, indem es Tastenanschläge sendet, und es wartet auf seine Tastenkürzel. Dafür ist eine X11-Sitzung nötig, deren Anzeige synthetische Eingaben (die XTEST-Erweiterung) anbietet. Melden Sie sich bei einer X11-Sitzung an und starten Sie Velarix dann neu.</translation>
    </message>
  </context>
</TS>

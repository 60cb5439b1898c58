<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>Bedienungshilfen</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>Bedienungshilfen erforderlich</translation>
    </message>
    <message>
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + Rechtsklick öffnet das Übersetzungsmenü</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>Verhalten</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Schließen</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Kopieren</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>Fertig · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>Fehler</translation>
    </message>
    <message>
      <source>Get Started</source>
      <translation>Los geht’s</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>Tastenkürzel ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Tastenkürzel → %@</translation>
    </message>
    <message>
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>Der Eingabezugriff scheint erteilt, funktioniert aber nicht. Starten Sie Velarix neu, damit er wirksam wird.</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>Okay</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Originaltext</translation>
    </message>
    <message>
      <source>Press the hot key twice to also show the result window</source>
      <translation>Zweimal das Tastenkürzel drücken, um auch das Ergebnisfenster zu zeigen</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>Beenden</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>Bereit</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Velarix neu starten</translation>
    </message>
    <message>
      <source>Replace the selection with the translation</source>
      <translation>Auswahl durch die Übersetzung ersetzen</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Berechtigung anfordern…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>Markieren Sie Text in einer beliebigen Anwendung und drücken Sie das Tastenkürzel eines Sprachpaars: Velarix übersetzt ihn und setzt die Übersetzung an die Stelle der Auswahl.</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>Einstellungen…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>Zeitdetails</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>Um die Auswahl zu kopieren und die Übersetzung einzufügen, braucht Velarix die Erlaubnis, Tastatur- und Mauseingaben zu senden und zu beobachten.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Übersetzen</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>%@ übersetzen</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>%@ übersetzen (Fenster)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>Übersetzt · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>Übersetze %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Übersetzung</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Übersetzungsfenster</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>Übersetzung fehlgeschlagen</translation>
    </message>
    <message>
      <source>Type or paste text to translate</source>
      <translation>Text zum Übersetzen eingeben oder einfügen</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Velarix-Einstellungen</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix kann in anderen Anwendungen kopieren und einfügen.</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix kann in dieser Sitzung keine Tastatureingaben senden.</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Willkommen bei Velarix</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑Klick → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu: Fehler %@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu: aktiv</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu: warte auf Bedienungshilfen…</translation>
    </message>
  </context>
</TS>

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
      <source>Alt + right-click is taken by another program</source>
      <translation>Alt + Rechtsklick ist von einem anderen Programm belegt</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑Klick → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu: Fehler %@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu: aktiv</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu: warte auf Bedienungshilfen…</translation>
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
      <source>Hotkey ×2 → %@</source>
      <translation>Tastenkürzel ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Tastenkürzel → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>Nicht eingefügt · %@</translation>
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
      <source>Request Permission…</source>
      <translation>Berechtigung anfordern…</translation>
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
      <source>Velarix Settings</source>
      <translation>Velarix-Einstellungen</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Willkommen bei Velarix</translation>
    </message>
  </context>
</TS>

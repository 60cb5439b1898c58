<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>Mindestens Strg, Alt oder Super plus eine Taste verwenden</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>Paare nach Bedarf hinzufügen oder entfernen. Tasten zuweisen → Tastenkürzel drücken → Speichern. Tastenkürzel wirken überall (zuerst Text markieren). Zum Ersetzen ist Bedienungshilfen-Zugriff nötig.</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>Paar hinzufügen</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Übersetzungsmenü mit Alt + Rechtsklick</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>Ein anderes Programm verwendet dieses Tastenkürzel bereits, daher funktioniert es hier nicht. Mit „Tasten zuweisen“ andere Tasten wählen.</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>Übersetzten Text automatisch ersetzen</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Verhalten</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>Tasten zuweisen</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>Tasten zuweisen für Paar %d</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>Tasten zuweisen</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Abbrechen</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>%@ erkannt. Zum Übernehmen auf Speichern klicken.</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>Größe des klassischen Übersetzungsfensters</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>Entfernen</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>Kürzel von Paar %d entfernen</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>Eigener Prompt festgelegt</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Löschen</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>Glossar %@ löschen</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>Doppeltes Drücken öffnet zusätzlich das Fenster</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>Laden</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>Glossar %@ laden</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>Wird geladen</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>Glossar %@ wird geladen</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>Glossar %@ wird geladen…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>Paar %d aktivieren</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>Dieses Paar aktivieren</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>Ausgangssprache des Glossars: %@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>Zielsprache des Glossars: %@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>Kürzel</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>Das Tastenkürzel öffnet immer das Übersetzungsfenster mit einer Kopieren-Taste – der markierte Text wird nie ersetzt.</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>Kürzel von Paar %d: %@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>Information</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>Sprachpaare und Tastenkürzel (bis zu %lld)</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>Warte auf Eingabe…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>Erfordert Bedienungshilfen-Zugriff. Der normale Rechtsklick bleibt unverändert.</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>Keine Daten</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>Nicht festgelegt</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>Textübersetzung öffnen</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>Übersetzungsfenster öffnen</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>Glossar %@ wird vorbereitet…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>Tastenkürzel drücken (mit Strg / Alt / Super)</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>Einmal drücken ersetzt den markierten Text; zweimal innerhalb von 1 Sekunde ersetzt ihn und öffnet zusätzlich das Übersetzungsfenster. Nach einmaligem Drücken wird ~1 Sekunde gewartet.</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>Paar %d entfernen</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>Dieses Paar entfernen</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>Erneut versuchen</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>Glossar %@ erneut laden</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Speichern</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>Gespeicherte Sprachpaare, die Velarix nicht lesen konnte, fehlen in dieser Liste. Eine Kopie der Einstellungsdatei im vorherigen Zustand liegt unter „%@“.</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>Prompt festlegen</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>Prompt festlegen für Paar %d</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>Tastenkürzel</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>Tastenkürzel entfernt – auf Speichern klicken oder ein neues drücken</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>Ausgangssprache von Paar %d: %@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>Zielsprache von Paar %d: %@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>Das Texteingabefenster übersetzt getippten oder eingefügten Text ohne Bedienungshilfen-Zugriff. Die Fenstergrößen werden getrennt gespeichert.</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>Dieses Tastenkürzel ist bereits belegt.</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>Größe des Übersetzungs-Popups</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Übersetzungsfenster</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>Übersetzungsglossare</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>Eigenen Prompt verwenden</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>Eigenen Prompt verwenden für Paar %d</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>Standardtext, bis ein Prompt festgelegt ist</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>Wir empfehlen außerdem, Wörterbücher für Ihre Sprachpaare zu laden. Sie helfen den Offline-Engines, Fachbegriffe genauer und einheitlicher zu übersetzen.</translation>
    </message>
  </context>
</TS>

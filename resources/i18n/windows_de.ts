<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>Schließen</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>Kopiert</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Kopieren</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>Text eingeben oder einfügen…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>Esc zum Schließen</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>Fenster im Vordergrund halten</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>Sprache</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>Keine Treffer</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>Öffnet eine durchsuchbare Liste der Sprachen</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Originaltext</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>Suchen oder eigene eingeben…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>Ausgangssprache</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>Ausgangssprache: %@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>Fenster nicht mehr im Vordergrund halten</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>Zielsprache</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>Zielsprache: %@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>Zu übersetzender Text</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>Die Übersetzung erscheint hier.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Übersetzen</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>Wird übersetzt…</translation>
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
      <source>Use “%@”</source>
      <translation>„%@“ verwenden</translation>
    </message>
  </context>
</TS>

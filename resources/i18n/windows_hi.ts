<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>बंद करें</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>कॉपी हो गया</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>कॉपी करें</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>पाठ लिखें या चिपकाएँ…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>बंद करने के लिए Esc</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>विंडो को सबसे ऊपर रखें</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>भाषा</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>कोई मिलान नहीं</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>खोजने योग्य भाषाओं की सूची खोलता है</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>मूल पाठ</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>खोजें या अपना लिखें…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>स्रोत भाषा</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>स्रोत भाषा: %@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>विंडो को सबसे ऊपर रखना बंद करें</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>लक्ष्य भाषा</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>लक्ष्य भाषा: %@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>अनुवाद के लिए पाठ</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>अनुवाद यहाँ दिखाई देगा।</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>अनुवाद करें</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>अनुवाद हो रहा है…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>अनुवाद</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>अनुवाद विंडो</translation>
    </message>
    <message>
      <source>Use “%@”</source>
      <translation>“%@” का उपयोग करें</translation>
    </message>
  </context>
</TS>

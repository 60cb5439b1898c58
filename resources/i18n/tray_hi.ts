<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>कोई हॉटकी नहीं</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>कोई भाषा जोड़ा चालू नहीं है</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>सेटिंग्स</translation>
    </message>
  </context>
</TS>

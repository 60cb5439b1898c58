<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>Kein Tastenkürzel</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>Keine Sprachpaare aktiviert</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>Einstellungen</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Quit</source>
      <translation>बंद करें</translation>
    </message>
  </context>
</TS>

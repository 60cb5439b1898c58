<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>Sehr groß</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>Sehr klein</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>Groß</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>Mittel</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>Klein</translation>
    </message>
  </context>
</TS>

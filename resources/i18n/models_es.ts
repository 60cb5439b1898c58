<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>Muy grande</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>Muy pequeño</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>Grande</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>Mediano</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>Pequeño</translation>
    </message>
  </context>
</TS>

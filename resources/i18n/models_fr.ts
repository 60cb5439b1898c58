<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>Très grand</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>Très petit</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>Grand</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>Moyen</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>Petit</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>Очень большой</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>Очень маленький</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>Большой</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>Средний</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>Маленький</translation>
    </message>
  </context>
</TS>

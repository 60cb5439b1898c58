<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="hi_IN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>बहुत बड़ा</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>बहुत छोटा</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>बड़ा</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>मध्यम</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>छोटा</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
  <context>
    <name>Velarix</name>
    <message>
      <source>Extra Large</source>
      <translation>特大</translation>
    </message>
    <message>
      <source>Extra Small</source>
      <translation>特小</translation>
    </message>
    <message>
      <source>Large</source>
      <translation>大</translation>
    </message>
    <message>
      <source>Medium</source>
      <translation>中</translation>
    </message>
    <message>
      <source>Small</source>
      <translation>小</translation>
    </message>
  </context>
</TS>

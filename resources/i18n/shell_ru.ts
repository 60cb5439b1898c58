<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Quit</source>
      <translation>Выйти</translation>
    </message>
  </context>
</TS>

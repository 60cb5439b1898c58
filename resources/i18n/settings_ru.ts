<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix не удалось создать папку данных по пути %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix не удалось найти папку для своих данных.</translation>
    </message>
  </context>
</TS>

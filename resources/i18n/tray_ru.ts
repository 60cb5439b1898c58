<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>No hotkey</source>
      <translation>Без горячей клавиши</translation>
    </message>
    <message>
      <source>No language pairs enabled</source>
      <translation>Нет включённых языковых пар</translation>
    </message>
    <message>
      <source>Settings</source>
      <translation>Настройки</translation>
    </message>
  </context>
</TS>

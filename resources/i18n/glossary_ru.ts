<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Could not prepare the glossary: %@</source>
      <translation>Не удалось подготовить глоссарий: %@</translation>
    </message>
    <message>
      <source>Could not save the glossary file: %@</source>
      <translation>Не удалось сохранить файл глоссария: %@</translation>
    </message>
    <message>
      <source>No glossary data is published for %@.</source>
      <translation>Для языка «%@» данные глоссария не опубликованы.</translation>
    </message>
    <message>
      <source>The dictionary download stalled: no data arrived for too long. Check your network connection and click Retry.</source>
      <translation>Загрузка словаря остановилась: данные слишком долго не поступали. Проверьте подключение к сети и нажмите «Повторить».</translation>
    </message>
    <message>
      <source>The dictionary download was stopped: the server's answer is far larger than any dictionary. Click Retry to try again.</source>
      <translation>Загрузка словаря остановлена: ответ сервера намного больше любого словаря. Нажмите «Повторить», чтобы попробовать снова.</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Close</source>
      <translation>Закрыть</translation>
    </message>
    <message>
      <source>Copied</source>
      <translation>Скопировано</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Копировать</translation>
    </message>
    <message>
      <source>Enter or paste text…</source>
      <translation>Введите или вставьте текст…</translation>
    </message>
    <message>
      <source>Esc to close</source>
      <translation>Esc — закрыть</translation>
    </message>
    <message>
      <source>Keep window on top</source>
      <translation>Поверх других окон</translation>
    </message>
    <message>
      <source>Language</source>
      <translation>Язык</translation>
    </message>
    <message>
      <source>No matches</source>
      <translation>Ничего не найдено</translation>
    </message>
    <message>
      <source>Opens a searchable list of languages</source>
      <translation>Открывает список языков с поиском</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Оригинал</translation>
    </message>
    <message>
      <source>Search or type custom…</source>
      <translation>Поиск или свой вариант…</translation>
    </message>
    <message>
      <source>Source</source>
      <translation>Исходный язык</translation>
    </message>
    <message>
      <source>Source: %@</source>
      <translation>Исходный язык: %@</translation>
    </message>
    <message>
      <source>Stop keeping window on top</source>
      <translation>Не держать поверх других окон</translation>
    </message>
    <message>
      <source>Target</source>
      <translation>Язык перевода</translation>
    </message>
    <message>
      <source>Target: %@</source>
      <translation>Язык перевода: %@</translation>
    </message>
    <message>
      <source>Text to translate</source>
      <translation>Текст для перевода</translation>
    </message>
    <message>
      <source>The translation will appear here.</source>
      <translation>Здесь появится перевод.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Перевести</translation>
    </message>
    <message>
      <source>Translating…</source>
      <translation>Идёт перевод…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Перевод</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Окно перевода</translation>
    </message>
    <message>
      <source>Use “%@”</source>
      <translation>Использовать «%@»</translation>
    </message>
  </context>
</TS>

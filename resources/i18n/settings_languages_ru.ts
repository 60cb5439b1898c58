<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ ГБ</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ МБ</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>Добавьте хотя бы Ctrl, Alt или Super и клавишу</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>Добавляйте и удаляйте пары по мере необходимости. «Назначить» → нажмите сочетание → «Сохранить». Сочетания работают везде (сначала выделите текст). Для замены нужен универсальный доступ.</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>Добавить пару</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Меню перевода по Alt + правый клик</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>Это сочетание уже занято другой программой, поэтому здесь оно не работает. Выберите другие клавиши кнопкой «Назначить».</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>Автоматически заменять переведённый текст</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Поведение</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>Назначить</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>Назначить клавиши паре %d</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>Назначить клавиши</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Отмена</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>Записано: %@. Нажмите «Сохранить», чтобы оставить.</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>Размер классического окна перевода</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>Очистить</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>Очистить клавиши пары %d</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>Свой промпт задан</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Удалить</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>Удалить глоссарий %@</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>Двойное нажатие также открывает окно</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>Загрузить</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>Загрузить глоссарий %@</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>Загрузка</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>Загрузка глоссария %@</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>Загрузка глоссария: %@…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>Включить пару %d</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>Включить эту пару</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>Первый язык глоссария: %@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>Второй язык глоссария: %@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>Клавиши</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>Сочетание клавиш всегда открывает окно перевода с кнопкой «Копировать» — выделенный текст не заменяется.</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>Клавиши пары %d: %@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>Информация</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>Языковые пары и сочетания клавиш (до %lld)</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>Ожидание…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>Требуется доступ к универсальному доступу. Обычный правый клик не меняется.</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>Нет данных</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>Не задано</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>Открыть перевод текста</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>Открыть окно перевода</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>Подготовка глоссария: %@…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>Нажмите сочетание клавиш (с Ctrl / Alt / Super)</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>Нажмите один раз, чтобы заменить выделенный текст; дважды в течение 1 секунды — чтобы заменить и открыть окно перевода. После одиночного нажатия действие выполняется примерно через 1 секунду.</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>Удалить пару %d</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>Удалить эту пару</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>Повторить</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>Повторить загрузку глоссария %@</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Сохранить</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>Сохранённые языковые пары, которые Velarix не смог прочитать, не вошли в этот список. Копия файла настроек в прежнем виде сохранена в «%@».</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>Задать промпт</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>Задать промпт для пары %d</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>Сочетание клавиш</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>Сочетание очищено — нажмите «Сохранить» или введите новое</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>Исходный язык пары %d: %@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>Язык перевода пары %d: %@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>Окно ввода текста переводит набранный или вставленный текст без разрешения универсального доступа. Размеры окон сохраняются независимо.</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>Это сочетание уже занято.</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>Размер всплывающего окна с переводом</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Окна перевода</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>Глоссарии для перевода</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>Свой промпт</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>Свой промпт для пары %d</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>Стандартный текст, пока не задан свой</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>Рекомендуем также загрузить словари для ваших языковых пар. Они помогают офлайн-движкам переводить термины точнее и единообразнее.</translation>
    </message>
  </context>
</TS>

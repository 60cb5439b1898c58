<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>AI translation without limits</source>
      <translation>ИИ-перевод без ограничений</translation>
    </message>
    <message>
      <source>After launch, Velarix runs from the system tray on your panel. Click the icon for Settings, the Translation Window, and more. Without a tray, start Velarix again to open Settings.</source>
      <translation>После запуска Velarix работает из системного трея на панели. Нажмите на значок, чтобы открыть настройки, Окно перевода и многое другое. Если трея нет, запустите Velarix ещё раз, чтобы открыть настройки.</translation>
    </message>
    <message>
      <source>Back</source>
      <translation>Назад</translation>
    </message>
    <message>
      <source>Edit</source>
      <translation>Правка</translation>
    </message>
    <message>
      <source>File</source>
      <translation>Файл</translation>
    </message>
    <message>
      <source>Got It</source>
      <translation>Понятно</translation>
    </message>
    <message>
      <source>Grant Accessibility so Velarix can read selections and paste translations for you. One permission — every shortcut, every app.</source>
      <translation>Разрешите универсальный доступ, чтобы Velarix мог считывать выделенный текст и вставлять переводы за вас. Одно разрешение — все сочетания клавиш, все приложения.</translation>
    </message>
    <message>
      <source>Highlight text, hit your hotkey, and watch it swap for a polished translation — right where you were typing.</source>
      <translation>Выделите текст, нажмите горячую клавишу — и он сменится отточенным переводом прямо там, где вы печатали.</translation>
    </message>
    <message>
      <source>Install Smart, Balanced, or Fast offline engines and keep translating on planes, trains, and anywhere the signal drops.</source>
      <translation>Установите офлайн-движки Smart, Balanced или Fast и продолжайте переводить в самолётах, поездах и везде, где пропадает связь.</translation>
    </message>
    <message>
      <source>Look for the tray icon</source>
      <translation>Найдите значок в системном трее</translation>
    </message>
    <message>
      <source>Next</source>
      <translation>Далее</translation>
    </message>
    <message>
      <source>Online AI that nails slang, long messages, and everyday writing — so you always sound natural, in any language.</source>
      <translation>Онлайн-ИИ, который отлично справляется со сленгом, длинными сообщениями и повседневными текстами, — вы всегда звучите естественно на любом языке.</translation>
    </message>
    <message>
      <source>Paste or type into the Translation Window any time you need a classic translator — no selection required.</source>
      <translation>Вставьте или введите текст в Окно перевода, когда нужен классический переводчик, — выделять ничего не нужно.</translation>
    </message>
    <message>
      <source>Prefer a second look? Open the floating result window to review, copy, and refine — without leaving your flow.</source>
      <translation>Хотите перепроверить? Откройте плавающее окно результата, чтобы просмотреть, скопировать и доработать перевод, не отрываясь от работы.</translation>
    </message>
    <message>
      <source>Replace selection in one keystroke</source>
      <translation>Замена выделенного одним нажатием</translation>
    </message>
    <message>
      <source>See the translation before you commit</source>
      <translation>Посмотрите перевод, прежде чем вставить</translation>
    </message>
    <message>
      <source>Slide %d of %d</source>
      <translation>Слайд %d из %d</translation>
    </message>
    <message>
      <source>System tray</source>
      <translation>Системный трей</translation>
    </message>
    <message>
      <source>The quick brown fox…</source>
      <translation>Съешь же ещё этих мягких…</translation>
    </message>
    <message>
      <source>Translate anywhere — even offline</source>
      <translation>Переводите где угодно — даже офлайн</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Перевод</translation>
    </message>
    <message>
      <source>Unlock the full power</source>
      <translation>Откройте все возможности</translation>
    </message>
    <message>
      <source>Velarix Settings → Accessibility</source>
      <translation>Настройки Velarix → Универсальный доступ</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Добро пожаловать в Velarix</translation>
    </message>
    <message>
      <source>Your always-on translation desk</source>
      <translation>Ваш переводчик всегда под рукой</translation>
    </message>
  </context>
</TS>

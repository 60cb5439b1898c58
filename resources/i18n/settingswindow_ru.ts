<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>О программе</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>Требуется разрешение универсального доступа</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>Язык приложения</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Поведение</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>Выберите движки ИИ и модели.</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>Готово</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>Горячим клавишам и переводу на месте нужен универсальный доступ, чтобы читать выделенный текст.</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>Горячие клавиши, окна и то, как применяется перевод.</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>ID установки</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>Языковые пары, горячие клавиши и загрузка глоссариев.</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>Языки</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>Разрешение выдано</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>Разрешение не выдано</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>Разрешения, нужные для чтения и замены выделенного текста.</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>Политика конфиденциальности</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>Сбросить положение окон перевода</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>Исходный код</translation>
    </message>
    <message>
      <source>System</source>
      <translation>Системный</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>Условия использования</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>Лицензии сторонних компонентов</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>Лицензии сторонних компонентов…</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Окна перевода</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>Нажмите эту кнопку, если окно перевода или всплывающее окно результата потерялось и его нужно вернуть в центр экрана.</translation>
    </message>
    <message>
      <source>Velarix copies your selection with ⌘C and pastes the translation back with ⌘V, which macOS only allows for apps trusted in Privacy &amp; Security → Accessibility. Without it, hotkeys and the ⌥ + right-click menu cannot read the selected text.</source>
      <translation>Velarix копирует выделение через ⌘C и вставляет перевод через ⌘V, а macOS разрешает это только приложениям, которым доверяют в разделе «Конфиденциальность и безопасность → Универсальный доступ». Без этого горячие клавиши и меню ⌥ + правый щелчок не могут прочитать выделенный текст.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Версия</translation>
    </message>
    <message>
      <source>Version, legal links, and this Mac's install ID.</source>
      <translation>Версия, юридические ссылки и ID установки на этом Mac.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Сайт</translation>
    </message>
    <message>
      <source>macOS is still blocking Velarix. Relaunch the app so macOS can ask for the permission again, or switch it on in the Accessibility list yourself.</source>
      <translation>macOS всё ещё блокирует Velarix. Перезапустите приложение, чтобы macOS снова запросила разрешение, или включите его в списке универсального доступа сами.</translation>
    </message>
  </context>
</TS>

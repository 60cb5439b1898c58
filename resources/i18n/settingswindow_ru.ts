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
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>Горячая клавиша сразу заменяет выделенный текст. Чтобы показать перевод в окне, воспользуйтесь значком в системном трее.</translation>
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
      <source>License of %@: %@</source>
      <translation>Лицензия %@: %@</translation>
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
      <source>Source code of %@</source>
      <translation>Исходный код %@</translation>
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
      <source>Translation</source>
      <translation>Перевод</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>Перевод</translation>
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
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix копирует выделение через Ctrl+C и вставляет перевод через Ctrl+V, отправляя нажатия клавиш, а для этого нужен сеанс X11, который разрешает искусственный ввод (расширение XTEST). Без этого горячие клавиши и меню Alt + правый щелчок не могут прочитать выделенный текст.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Версия</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>Версия, юридические ссылки и ID установки на этом компьютере.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Сайт</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>Ваш сеанс X11 по-прежнему не даёт Velarix перехватывать клавиши. Перезапустите приложение, чтобы оно проверило снова; если это не поможет, выйдите из сеанса и войдите снова.</translation>
    </message>
  </context>
</TS>

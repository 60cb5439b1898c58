<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>Универсальный доступ</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>Требуется доступ</translation>
    </message>
    <message>
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + правый щелчок открывает меню перевода</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>Поведение</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Отмена</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Закрыть</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Копировать</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>Готово · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>Ошибка</translation>
    </message>
    <message>
      <source>Get Started</source>
      <translation>Начать</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>Горячая клавиша ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Горячая клавиша → %@</translation>
    </message>
    <message>
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>Доступ к вводу выглядит выданным, но не работает. Перезапустите Velarix, чтобы он вступил в силу.</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>ОК</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Оригинал</translation>
    </message>
    <message>
      <source>Press the hot key twice to also show the result window</source>
      <translation>Двойное нажатие горячей клавиши также показывает окно результата</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>Выйти</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>Готово</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Перезапустить Velarix</translation>
    </message>
    <message>
      <source>Replace the selection with the translation</source>
      <translation>Заменять выделение переводом</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Запросить разрешение…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>Выделите текст в любом приложении и нажмите горячую клавишу языковой пары: Velarix переведёт его и вставит перевод вместо выделения.</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>Настройки…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>Подробности о времени</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>Чтобы копировать выделение и вставлять перевод, Velarix нужно разрешение отправлять и отслеживать ввод с клавиатуры и мыши.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Перевести</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>Перевести %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>Перевести %@ (в окне)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>Переведено · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>Перевод %@…</translation>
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
      <source>Translation failed</source>
      <translation>Не удалось перевести</translation>
    </message>
    <message>
      <source>Type or paste text to translate</source>
      <translation>Введите или вставьте текст для перевода</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Настройки Velarix</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix может копировать и вставлять в других приложениях.</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix не может отправлять ввод с клавиатуры в этом сеансе.</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Добро пожаловать в Velarix</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑щелчок → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu: ошибка %@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu: активно</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu: ожидание доступа…</translation>
    </message>
  </context>
</TS>

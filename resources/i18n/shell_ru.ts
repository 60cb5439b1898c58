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
      <source>Alt + right-click is taken by another program</source>
      <translation>Alt + правый щелчок занят другой программой</translation>
    </message>
    <message>
      <source>Alt‑click → %@</source>
      <translation>Alt‑щелчок → %@</translation>
    </message>
    <message>
      <source>Alt‑menu: %@</source>
      <translation>Alt‑menu: ошибка %@</translation>
    </message>
    <message>
      <source>Alt‑menu: active</source>
      <translation>Alt‑menu: активно</translation>
    </message>
    <message>
      <source>Alt‑menu: waiting for Accessibility…</source>
      <translation>Alt‑menu: ожидание доступа…</translation>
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
      <source>Hotkey ×2 → %@</source>
      <translation>Горячая клавиша ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Горячая клавиша → %@</translation>
    </message>
    <message>
      <source>Not pasted · %@</source>
      <translation>Не вставлено · %@</translation>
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
      <source>Request Permission…</source>
      <translation>Запросить разрешение…</translation>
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
      <source>Velarix Settings</source>
      <translation>Настройки Velarix</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Добро пожаловать в Velarix</translation>
    </message>
  </context>
</TS>

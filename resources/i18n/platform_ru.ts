<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>Проверить снова</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Закрыть</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>Доступ к вводу</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>Доступ к вводу по-прежнему недоступен.</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix не может использовать клавиатуру в этом сеансе</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix копирует выделенный вами текст и вставляет переводы, отправляя нажатия клавиш, а также отслеживает свои горячие клавиши. Для этого нужен сеанс X11, дисплей которого поддерживает искусственный ввод (расширение XTEST). Войдите в сеанс X11 и перезапустите Velarix.</translation>
    </message>
  </context>
</TS>

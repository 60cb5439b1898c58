<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Check Again</source>
      <translation>Comprobar de nuevo</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Cerrar</translation>
    </message>
    <message>
      <source>Input Access</source>
      <translation>Acceso a la entrada</translation>
    </message>
    <message>
      <source>Input access is still not available.</source>
      <translation>El acceso a la entrada sigue sin estar disponible.</translation>
    </message>
    <message>
      <source>Velarix cannot use the keyboard in this session</source>
      <translation>Velarix no puede usar el teclado en esta sesión</translation>
    </message>
    <message>
      <source>Velarix copies the text you select and pastes translations by sending keystrokes, and it listens for its hot keys. This needs an X11 session whose display offers synthetic input (the XTEST extension). Log in to an X11 session, then relaunch Velarix.</source>
      <translation>Velarix copia el texto que selecciona y pega las traducciones enviando pulsaciones de teclas, y escucha sus atajos de teclado. Para ello necesita una sesión X11 cuya pantalla admita entrada sintética (la extensión XTEST). Inicie una sesión X11 y vuelva a abrir Velarix.</translation>
    </message>
  </context>
</TS>

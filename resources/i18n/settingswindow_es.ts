<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>About</source>
      <translation>Acerca de</translation>
    </message>
    <message>
      <source>Accessibility permission required</source>
      <translation>Se necesita el permiso de accesibilidad</translation>
    </message>
    <message>
      <source>App Language</source>
      <translation>Idioma de la app</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Comportamiento</translation>
    </message>
    <message>
      <source>Choose AI engines and models.</source>
      <translation>Elige motores y modelos de IA.</translation>
    </message>
    <message>
      <source>Done</source>
      <translation>Listo</translation>
    </message>
    <message>
      <source>Hotkey replaces the selected text immediately. Use the tray icon to show a translation in a window instead.</source>
      <translation>El atajo reemplaza el texto seleccionado al instante. Para ver la traducción en una ventana, usa el icono de la bandeja del sistema.</translation>
    </message>
    <message>
      <source>Hotkeys and in-place translation need Accessibility before they can read selected text.</source>
      <translation>Los atajos y la traducción en el sitio necesitan accesibilidad para poder leer el texto seleccionado.</translation>
    </message>
    <message>
      <source>Hotkeys, windows, and how translation is applied.</source>
      <translation>Atajos, ventanas y cómo se aplica la traducción.</translation>
    </message>
    <message>
      <source>Install ID</source>
      <translation>ID de instalación</translation>
    </message>
    <message>
      <source>Language pairs, hotkeys, and glossary downloads.</source>
      <translation>Pares de idiomas, atajos y descargas de glosarios.</translation>
    </message>
    <message>
      <source>Languages</source>
      <translation>Idiomas</translation>
    </message>
    <message>
      <source>License of %@: %@</source>
      <translation>Licencia de %@: %@</translation>
    </message>
    <message>
      <source>Permission granted</source>
      <translation>Permiso concedido</translation>
    </message>
    <message>
      <source>Permission not granted</source>
      <translation>Permiso no concedido</translation>
    </message>
    <message>
      <source>Permissions needed to read and replace selected text.</source>
      <translation>Permisos necesarios para leer y reemplazar el texto seleccionado.</translation>
    </message>
    <message>
      <source>Privacy Policy</source>
      <translation>Política de privacidad</translation>
    </message>
    <message>
      <source>Reset translation windows location</source>
      <translation>Restablecer la posición de las ventanas de traducción</translation>
    </message>
    <message>
      <source>Source code of %@</source>
      <translation>Código fuente de %@</translation>
    </message>
    <message>
      <source>Source link</source>
      <translation>Enlace a la fuente</translation>
    </message>
    <message>
      <source>System</source>
      <translation>Sistema</translation>
    </message>
    <message>
      <source>Terms of Service</source>
      <translation>Condiciones del servicio</translation>
    </message>
    <message>
      <source>Third-Party Licenses</source>
      <translation>Licencias de terceros</translation>
    </message>
    <message>
      <source>Third-Party Licenses…</source>
      <translation>Licencias de terceros…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Translation</source>
      <comment>settings category</comment>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Ventanas de traducción</translation>
    </message>
    <message>
      <source>Use this button if you lost your translation window or result popup and want to return it to the center of the screen.</source>
      <translation>Usa este botón si perdiste la ventana de traducción o la ventana de resultado y quieres devolverla al centro de la pantalla.</translation>
    </message>
    <message>
      <source>Velarix copies your selection with Ctrl+C and pastes the translation back with Ctrl+V by sending keystrokes, which needs an X11 session that allows synthetic input (the XTEST extension). Without it, hotkeys and the Alt + right-click menu cannot read the selected text.</source>
      <translation>Velarix copia tu selección con Ctrl+C y pega la traducción con Ctrl+V enviando pulsaciones de teclas, lo que requiere una sesión X11 que permita la entrada sintética (la extensión XTEST). Sin ella, los atajos y el menú Alt + clic derecho no pueden leer el texto seleccionado.</translation>
    </message>
    <message>
      <source>Version</source>
      <translation>Versión</translation>
    </message>
    <message>
      <source>Version, legal links, and this computer's install ID.</source>
      <translation>Versión, enlaces legales y el ID de instalación de este ordenador.</translation>
    </message>
    <message>
      <source>Website</source>
      <translation>Sitio web</translation>
    </message>
    <message>
      <source>Your X11 session still refuses Velarix's keyboard grabs. Relaunch the app so it can check again; if that does not help, log out and log back in.</source>
      <translation>Tu sesión X11 sigue impidiendo que Velarix capture el teclado. Vuelve a abrir la app para que lo compruebe de nuevo; si no sirve, cierra la sesión y vuelve a iniciarla.</translation>
    </message>
  </context>
</TS>

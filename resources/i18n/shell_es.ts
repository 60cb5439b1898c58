<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>Accessibility</source>
      <translation>Accesibilidad</translation>
    </message>
    <message>
      <source>Accessibility required</source>
      <translation>Se requiere accesibilidad</translation>
    </message>
    <message>
      <source>Alt + right-click opens the translation menu</source>
      <translation>Alt + clic derecho abre el menú de traducción</translation>
    </message>
    <message>
      <source>Behaviour</source>
      <translation>Comportamiento</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancelar</translation>
    </message>
    <message>
      <source>Close</source>
      <translation>Cerrar</translation>
    </message>
    <message>
      <source>Copy</source>
      <translation>Copiar</translation>
    </message>
    <message>
      <source>Done · %@</source>
      <translation>Hecho · %@</translation>
    </message>
    <message>
      <source>Error</source>
      <translation>Error de traducción</translation>
    </message>
    <message>
      <source>Get Started</source>
      <translation>Empezar</translation>
    </message>
    <message>
      <source>Hotkey ×2 → %@</source>
      <translation>Atajo ×2 → %@</translation>
    </message>
    <message>
      <source>Hotkey → %@</source>
      <translation>Atajo → %@</translation>
    </message>
    <message>
      <source>Input access looks granted but does not work. Relaunch Velarix to pick it up.</source>
      <translation>El acceso a la entrada parece concedido pero no funciona. Reinicia Velarix para aplicarlo.</translation>
    </message>
    <message>
      <source>OK</source>
      <translation>Aceptar</translation>
    </message>
    <message>
      <source>Original</source>
      <translation>Texto original</translation>
    </message>
    <message>
      <source>Press the hot key twice to also show the result window</source>
      <translation>Pulsar el atajo dos veces muestra también la ventana de resultado</translation>
    </message>
    <message>
      <source>Quit</source>
      <translation>Salir</translation>
    </message>
    <message>
      <source>Ready</source>
      <translation>Listo</translation>
    </message>
    <message>
      <source>Relaunch Velarix</source>
      <translation>Reiniciar Velarix</translation>
    </message>
    <message>
      <source>Replace the selection with the translation</source>
      <translation>Reemplazar la selección por la traducción</translation>
    </message>
    <message>
      <source>Request Permission…</source>
      <translation>Solicitar permiso…</translation>
    </message>
    <message>
      <source>Select text in any application and press a language pair's hot key: Velarix translates it and puts the translation in place of the selection.</source>
      <translation>Selecciona texto en cualquier aplicación y pulsa el atajo de un par de idiomas: Velarix lo traduce y pone la traducción en lugar de la selección.</translation>
    </message>
    <message>
      <source>Settings…</source>
      <translation>Ajustes…</translation>
    </message>
    <message>
      <source>Timing details</source>
      <translation>Detalles de tiempo</translation>
    </message>
    <message>
      <source>To copy the selection and paste the translation, Velarix needs permission to send and watch keyboard and mouse input.</source>
      <translation>Para copiar la selección y pegar la traducción, Velarix necesita permiso para enviar y observar la entrada del teclado y del ratón.</translation>
    </message>
    <message>
      <source>Translate</source>
      <translation>Traducir</translation>
    </message>
    <message>
      <source>Translate %@</source>
      <translation>Traducir %@</translation>
    </message>
    <message>
      <source>Translate %@ (window)</source>
      <translation>Traducir %@ (ventana)</translation>
    </message>
    <message>
      <source>Translated · %@</source>
      <translation>Traducido · %@</translation>
    </message>
    <message>
      <source>Translating %@…</source>
      <translation>Traduciendo %@…</translation>
    </message>
    <message>
      <source>Translation</source>
      <translation>Traducción</translation>
    </message>
    <message>
      <source>Translation Window</source>
      <translation>Ventana de traducción</translation>
    </message>
    <message>
      <source>Translation failed</source>
      <translation>La traducción falló</translation>
    </message>
    <message>
      <source>Type or paste text to translate</source>
      <translation>Escribe o pega el texto que quieras traducir</translation>
    </message>
    <message>
      <source>Velarix Settings</source>
      <translation>Ajustes de Velarix</translation>
    </message>
    <message>
      <source>Velarix can copy and paste in other applications.</source>
      <translation>Velarix puede copiar y pegar en otras aplicaciones.</translation>
    </message>
    <message>
      <source>Velarix cannot send keyboard input in this session.</source>
      <translation>Velarix no puede enviar entrada de teclado en esta sesión.</translation>
    </message>
    <message>
      <source>Welcome to Velarix</source>
      <translation>Te damos la bienvenida a Velarix</translation>
    </message>
    <message>
      <source>⌥‑click → %@</source>
      <translation>⌥‑clic → %@</translation>
    </message>
    <message>
      <source>⌥‑menu: %@</source>
      <translation>⌥‑menu: fallo %@</translation>
    </message>
    <message>
      <source>⌥‑menu: active</source>
      <translation>⌥‑menu: activo</translation>
    </message>
    <message>
      <source>⌥‑menu: waiting for Accessibility…</source>
      <translation>⌥‑menu: esperando el permiso de accesibilidad…</translation>
    </message>
  </context>
</TS>

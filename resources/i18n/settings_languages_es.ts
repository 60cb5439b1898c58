<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
  <context>
    <name>Velarix</name>
    <message>
      <source>%@ GB</source>
      <translation>%@ GB</translation>
    </message>
    <message>
      <source>%@ MB</source>
      <translation>%@ MB</translation>
    </message>
    <message>
      <source>Add at least Ctrl, Alt or Super plus a key</source>
      <translation>Añade al menos Ctrl, Alt o Super y una tecla</translation>
    </message>
    <message>
      <source>Add or remove pairs as needed. Bind Keys → press your shortcut → Save. Hotkeys work globally (select text first). Needs Accessibility for replace.</source>
      <translation>Añade o elimina pares según necesites. Asignar teclas → pulsa tu atajo → Guardar. Los atajos funcionan en todo el sistema (selecciona texto antes). Reemplazar requiere Accesibilidad.</translation>
    </message>
    <message>
      <source>Add pair</source>
      <translation>Añadir par</translation>
    </message>
    <message>
      <source>Alt + right-click translation menu</source>
      <translation>Menú de traducción con Alt + clic derecho</translation>
    </message>
    <message>
      <source>Another program already uses this shortcut, so it does not work here. Choose other keys with Bind Keys.</source>
      <translation>Otro programa ya usa este atajo, así que aquí no funciona. Elige otras teclas con «Asignar teclas».</translation>
    </message>
    <message>
      <source>Auto-replace translated text</source>
      <translation>Reemplazar automáticamente el texto traducido</translation>
    </message>
    <message>
      <source>Behavior</source>
      <translation>Comportamiento</translation>
    </message>
    <message>
      <source>Bind Keys</source>
      <translation>Asignar teclas</translation>
    </message>
    <message>
      <source>Bind Keys for pair %d</source>
      <translation>Asignar teclas al par %d</translation>
    </message>
    <message>
      <source>Bind keys</source>
      <translation>Asignar teclas</translation>
    </message>
    <message>
      <source>Cancel</source>
      <translation>Cancelar</translation>
    </message>
    <message>
      <source>Captured %@. Press Save to keep it.</source>
      <translation>Capturado %@. Pulsa Guardar para conservarlo.</translation>
    </message>
    <message>
      <source>Classic Translation Window Size</source>
      <translation>Tamaño de la ventana de traducción clásica</translation>
    </message>
    <message>
      <source>Clear</source>
      <translation>Borrar</translation>
    </message>
    <message>
      <source>Clear the hotkey of pair %d</source>
      <translation>Borrar el atajo del par %d</translation>
    </message>
    <message>
      <source>Custom prompt set</source>
      <translation>Prompt personalizado definido</translation>
    </message>
    <message>
      <source>Delete</source>
      <translation>Eliminar</translation>
    </message>
    <message>
      <source>Delete %@ glossary</source>
      <translation>Eliminar el glosario %@</translation>
    </message>
    <message>
      <source>Double-press hotkey also opens the window</source>
      <translation>Pulsar dos veces el atajo también abre la ventana</translation>
    </message>
    <message>
      <source>Download</source>
      <translation>Descargar</translation>
    </message>
    <message>
      <source>Download %@ glossary</source>
      <translation>Descargar el glosario %@</translation>
    </message>
    <message>
      <source>Downloading</source>
      <translation>Descargando</translation>
    </message>
    <message>
      <source>Downloading %@ glossary</source>
      <translation>Descargando el glosario %@</translation>
    </message>
    <message>
      <source>Downloading %@ glossary…</source>
      <translation>Descargando el glosario de %@…</translation>
    </message>
    <message>
      <source>Enable pair %d</source>
      <translation>Activar el par %d</translation>
    </message>
    <message>
      <source>Enable this pair</source>
      <translation>Activar este par</translation>
    </message>
    <message>
      <source>Glossary source language: %@</source>
      <translation>Idioma de origen del glosario: %@</translation>
    </message>
    <message>
      <source>Glossary target language: %@</source>
      <translation>Idioma de destino del glosario: %@</translation>
    </message>
    <message>
      <source>Hotkey</source>
      <translation>Atajo</translation>
    </message>
    <message>
      <source>Hotkey always opens the translation window with a Copy button — the selected text is never replaced.</source>
      <translation>El atajo siempre abre la ventana de traducción con un botón Copiar: el texto seleccionado nunca se reemplaza.</translation>
    </message>
    <message>
      <source>Hotkey of pair %d: %@</source>
      <translation>Atajo del par %d: %@</translation>
    </message>
    <message>
      <source>Information</source>
      <translation>Información</translation>
    </message>
    <message>
      <source>Language pairs &amp; hotkeys (up to %lld)</source>
      <translation>Pares de idiomas y atajos (hasta %lld)</translation>
    </message>
    <message>
      <source>Listening…</source>
      <translation>Escuchando…</translation>
    </message>
    <message>
      <source>Needs Accessibility. Ordinary right-click is unchanged.</source>
      <translation>Requiere Accesibilidad. El clic derecho normal no cambia.</translation>
    </message>
    <message>
      <source>No data</source>
      <translation>Sin datos</translation>
    </message>
    <message>
      <source>Not set</source>
      <translation>Sin asignar</translation>
    </message>
    <message>
      <source>Open Text Translation</source>
      <translation>Abrir traducción de texto</translation>
    </message>
    <message>
      <source>Open Translation Window</source>
      <translation>Abrir ventana de traducción</translation>
    </message>
    <message>
      <source>Preparing %@ glossary…</source>
      <translation>Preparando el glosario de %@…</translation>
    </message>
    <message>
      <source>Press a shortcut (include Ctrl / Alt / Super)</source>
      <translation>Pulsa un atajo (con Ctrl / Alt / Super)</translation>
    </message>
    <message>
      <source>Press once to replace the selected text; press twice within 1 second to replace it and also open the translation window. A single press waits ~1 second before acting.</source>
      <translation>Pulsa una vez para reemplazar el texto seleccionado; pulsa dos veces en menos de 1 segundo para reemplazarlo y abrir también la ventana de traducción. Una sola pulsación espera ~1 segundo antes de actuar.</translation>
    </message>
    <message>
      <source>Remove pair %d</source>
      <translation>Eliminar el par %d</translation>
    </message>
    <message>
      <source>Remove this pair</source>
      <translation>Eliminar este par</translation>
    </message>
    <message>
      <source>Retry</source>
      <translation>Reintentar</translation>
    </message>
    <message>
      <source>Retry downloading %@ glossary</source>
      <translation>Reintentar la descarga del glosario %@</translation>
    </message>
    <message>
      <source>Save</source>
      <translation>Guardar</translation>
    </message>
    <message>
      <source>Saved language pairs that Velarix could not read are left out of this list. A copy of the settings file as it was is kept at “%@”.</source>
      <translation>Los pares de idiomas guardados que Velarix no pudo leer no aparecen en esta lista. Se conserva una copia del archivo de configuración tal como estaba en «%@».</translation>
    </message>
    <message>
      <source>Set Prompt</source>
      <translation>Definir prompt</translation>
    </message>
    <message>
      <source>Set Prompt for pair %d</source>
      <translation>Definir prompt del par %d</translation>
    </message>
    <message>
      <source>Shortcut</source>
      <translation>Atajo</translation>
    </message>
    <message>
      <source>Shortcut cleared — press Save, or type a new combo</source>
      <translation>Atajo borrado: pulsa Guardar o escribe una nueva combinación</translation>
    </message>
    <message>
      <source>Source language of pair %d: %@</source>
      <translation>Idioma de origen del par %d: %@</translation>
    </message>
    <message>
      <source>Target language of pair %d: %@</source>
      <translation>Idioma de destino del par %d: %@</translation>
    </message>
    <message>
      <source>The text input window translates typed or pasted text without Accessibility permission. Window sizes are stored independently.</source>
      <translation>La ventana de entrada de texto traduce texto escrito o pegado sin permiso de Accesibilidad. Los tamaños de ventana se guardan por separado.</translation>
    </message>
    <message>
      <source>This shortcut is already used.</source>
      <translation>Este atajo ya está en uso.</translation>
    </message>
    <message>
      <source>Translation Result Popup Size</source>
      <translation>Tamaño de la ventana emergente de resultados</translation>
    </message>
    <message>
      <source>Translation Windows</source>
      <translation>Ventanas de traducción</translation>
    </message>
    <message>
      <source>Translation glossaries</source>
      <translation>Glosarios de traducción</translation>
    </message>
    <message>
      <source>Use Custom prompt</source>
      <translation>Usar prompt personalizado</translation>
    </message>
    <message>
      <source>Use Custom prompt for pair %d</source>
      <translation>Usar prompt personalizado para el par %d</translation>
    </message>
    <message>
      <source>Using default text until Set Prompt</source>
      <translation>Texto predeterminado hasta definir el prompt</translation>
    </message>
    <message>
      <source>We also recommend downloading dictionaries for your language pairs. They help offline engines translate terms more accurately and consistently.</source>
      <translation>También recomendamos descargar diccionarios para tus pares de idiomas. Ayudan a los motores sin conexión a traducir los términos con más precisión y coherencia.</translation>
    </message>
  </context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
  <context>
    <name>Velarix</name>
    <message>
      <source>Settings cannot be saved</source>
      <translation>Настройки не удаётся сохранить</translation>
    </message>
    <message>
      <source>Settings not saved: cannot write %1$@ (%2$@).</source>
      <translation>Настройки не сохранены: не удаётся записать %1$@ (%2$@).</translation>
    </message>
    <message>
      <source>Velarix could not create its data folder at %@.</source>
      <translation>Velarix не удалось создать папку данных по пути %@.</translation>
    </message>
    <message>
      <source>Velarix could not find a folder for its data.</source>
      <translation>Velarix не удалось найти папку для своих данных.</translation>
    </message>
    <message>
      <source>Velarix could not write “%1$@”: %2$@. Your changes stay in effect until you quit Velarix and are all saved with the next change once the file can be written.</source>
      <translation>Velarix не удалось записать «%1$@»: %2$@. Изменения действуют до выхода из Velarix и будут сохранены все вместе при следующем изменении, как только файл снова можно будет записать.</translation>
    </message>
    <message>
      <source>no permission to change the file or its folder</source>
      <translation>нет разрешения изменять файл или его папку</translation>
    </message>
    <message>
      <source>system error: %@</source>
      <translation>системная ошибка: %@</translation>
    </message>
    <message>
      <source>the disk is full</source>
      <translation>диск заполнен</translation>
    </message>
    <message>
      <source>the disk reported an input/output error</source>
      <translation>диск сообщил об ошибке ввода-вывода</translation>
    </message>
    <message>
      <source>the file system is read-only</source>
      <translation>файловая система доступна только для чтения</translation>
    </message>
    <message>
      <source>the written copy came out incomplete</source>
      <translation>записанная копия оказалась неполной</translation>
    </message>
  </context>
</TS>
